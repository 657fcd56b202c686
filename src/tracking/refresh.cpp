#include "tracking/refresh.h"

#include <vector>

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "common/texts.h"
#include "platform/messages.h"
#include "tracking/order_passes.h"
#include "tracking/row_expansion.h"
#include "tracking/tick_report.h"
#include "tracking/trace_queue.h"

int refreshLookupSpacingMs = 500;

namespace {

// The tick between stopping and re-arming the timer: the watch, a pending
// harvest, the lookups of every row not signed for, then the orders whose
// rows still have no logistics number.
void RefreshOrders()
{
    WatchAwaitingOrders();
    RetryHarvestIfPending();
    platform::ProcessPendingMessages();
    if (高级表格1 == nullptr) return;
    std::vector<platform::RowId> withoutNumbers;
    const int rowCount = 高级表格1->RowCount();
    for (int i = 1; i <= rowCount - 1; ++i) {
        if (高级表格1->Cell(i, kStatusColumn) == texts::kSigned) continue;
        // Nothing to trace yet: its order is asked again after the loop,
        // which keeps the rows it may add from shifting the loop's rows.
        if (IsRowWithoutNumbers(i)) {
            withoutNumbers.push_back(高级表格1->IdOfRow(i));
            continue;
        }
        StartTraceThread(i);
        platform::ProcessPendingMessages();
        platform::WaitWhileProcessing(refreshLookupSpacingMs);
    }
    FillRowsWithoutNumbers(withoutNumbers);
}

}  // namespace

void OnRefreshTimer()
{
    StopRefreshTimer();
    BeginTickReport();
    try {
        RefreshOrders();
    } catch (...) {
        // Out of memory or a failing control: this tick ends here, and the
        // next one comes as usual.
    }
    EndTickReport();
    ArmRefreshTimer();
}

void RefreshNow()
{
    if (RefreshTimerRuns()) OnRefreshTimer();
}
