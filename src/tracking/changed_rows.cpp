#include "tracking/changed_rows.h"

#include <atomic>
#include <string>

#include "common/program_values.h"
#include "common/texts.h"
#include "platform/messages.h"

namespace texts {
// Around the number of marked rows in the tray tip (full-width parentheses).
DORVAN_TEXT(kChangedRowsOpen, "（");
DORVAN_TEXT(kChangedRowsClose, " 条更新）");
}  // namespace texts

namespace {

// Set while an update of the tip is posted and has not run yet: a refresh
// that marks many rows posts one.
std::atomic<bool> tipUpdatePosted{false};

// On the user-interface thread, which owns sellerNick and the tray icon.
void UpdateTip()
{
    tipUpdatePosted = false;
    if (sellerNick.empty() || 托盘图标1 == nullptr || 高级表格1 == nullptr) return;
    const platform::Text tip = TrayTipOfSeller(sellerNick, 高级表格1->MarkedChangedRowCount());
    if (托盘图标1->Tip() != tip) 托盘图标1->SetTip(tip);
}

// The marks watcher: runs on the thread that changed a mark.
void PostTipUpdate()
{
    if (platform::IsUiThread()) {
        UpdateTip();
        return;
    }
    if (tipUpdatePosted.exchange(true)) return;
    platform::PostToUiThread([] {
        try {
            UpdateTip();
        } catch (...) {
            // The tray's tip keeps its old count; the next mark that changes
            // posts the update again, as the flag was cleared first.
        }
    });
}

}  // namespace

platform::Text TrayTipOfSeller(const platform::Text& seller, int changedRows)
{
    if (changedRows <= 0) return seller;
    return seller + texts::kChangedRowsOpen + std::to_string(changedRows) + texts::kChangedRowsClose;
}

void ShowChangedRowsInTrayTip()
{
    if (sellerNick.empty()) return;
    if (高级表格1 != nullptr) 高级表格1->SetChangedMarksWatcher(&PostTipUpdate);
    UpdateTip();
}
