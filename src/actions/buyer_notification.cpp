#include "actions/buyer_notification.h"

#include "actions/actions_texts.h"
#include "actions/buyer_message.h"
#include "actions/order_of_row.h"
#include "common/grid_columns.h"
#include "common/program_values.h"
#include "common/status_message.h"
#include "platform/clipboard.h"
#include "platform/find_window.h"
#include "platform/messages.h"

int imWindowWaitLimitMs = 120000;

namespace {

constexpr int kImWindowPollMs = 500;

bool ImReceptionWindowExists()
{
    return platform::TopLevelWindowExists(texts::kImReceptionWindowClass,
                                          sellerNick + texts::kImReceptionTitleSuffix);
}

}  // namespace

void SendLogisticsInfoToBuyer()
{
    if (高级表格1 == nullptr) return;
    platform::SetClipboardText(platform::Text());
    const OrderOfRow order = ResolveOrderOfRow(高级表格1->CurrentRow());

    if (超文本浏览框1 != nullptr) imBrowserPane = 超文本浏览框1->MakeCopy();

    // The row's own parcel: a continuation row reports its own waybill.
    const int row = 高级表格1->CurrentRow();
    platform::SetClipboardText(BuyerMessage(order.orderNumber, 高级表格1->Cell(row, kWaybillColumn),
                                            高级表格1->Cell(row, kEventTimeColumn),
                                            高级表格1->Cell(row, kEventTextColumn)));

    if (imBrowserPane) imBrowserPane->Navigate(ImContactAddress(order.buyer, sellerNick));
    ShowStatusMessage(BuyerMessageCopiedStatus(order.buyer));
    platform::ProcessPendingMessages();

    // This run's own copy: a send started while this one waits makes a new
    // copy in imBrowserPane, which this run must leave alone.
    const std::shared_ptr<platform::BrowserPane> pane = imBrowserPane;

    // Window messages keep being handled while it waits; it gives up after
    // its limit rather than waiting for a client that never comes up.
    for (int waited = 0; waited < imWindowWaitLimitMs;) {
        platform::WaitWhileProcessing(kImWindowPollMs);
        waited += kImWindowPollMs;
        if (ImReceptionWindowExists()) break;
    }
    // The chat address has done its work (the IM client is up, or will not
    // come): the hidden copy keeps no browser engine process until the next
    // send navigates it again.
    if (pane) pane->LetPageGo();
}
