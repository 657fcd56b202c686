#include "tracking/refresh.h"

#include "common/program_values.h"
#include "common/texts.h"
#include "platform/messages.h"
#include "tracking/logistics_lookup.h"
#include "tracking/order_passes.h"

int refreshLookupSpacingMs = 500;

void OnRefreshTimer()
{
    if (时钟1 != nullptr) 时钟1->SetInterval(0);
    WatchAwaitingOrders();
    platform::ProcessPendingMessages();
    if (高级表格1 != nullptr) {
        const int rowCount = 高级表格1->RowCount();
        for (int i = 1; i <= rowCount - 1; ++i) {
            if (高级表格1->Cell(i, 4) == texts::kSigned) continue;
            StartTraceThread(i);
            platform::ProcessPendingMessages();
            platform::WaitWhileProcessing(refreshLookupSpacingMs);
        }
    }
    if (时钟1 != nullptr) 时钟1->SetInterval(kRefreshIntervalMs);
}
