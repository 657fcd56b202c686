#include "shell/window_chrome.h"

#include "common/program_values.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "shell/shell_texts.h"
#include "web/cookies.h"
#include "web/endpoints.h"

namespace {

constexpr int kBalloonMs = 3000;

bool TrayCanBeSeen()
{
    return 托盘图标1 != nullptr && 托盘图标1->NotificationAreaExists();
}

}  // namespace

void OnMinimiseButtonClicked()
{
    if (sellerNick.empty()) return;
    if (TrayCanBeSeen()) {
        HideToTray();
    } else if (mainWindow != nullptr) {
        mainWindow->Minimise();
    }
}

void OnCloseButtonClicked()
{
    if (sellerNick.empty()) platform::EndProgram(0);
    if (TrayCanBeSeen()) {
        HideToTray();
    } else {
        ConfirmExit();
    }
}

void HideToTray()
{
    if (mainWindow != nullptr) mainWindow->SetVisible(false);
    if (托盘图标1 != nullptr) {
        托盘图标1->ShowBalloon(sellerNick, texts::kHiddenToTrayBalloon, platform::BalloonIcon::Information,
                               kBalloonMs, {platform::BalloonTopic::Notice});
    }
}

void OnNotificationAreaGone()
{
    if (mainWindow != nullptr && !mainWindow->IsVisible()) mainWindow->ShowWithoutFocus();
}

void ConfirmExit()
{
    const unsigned flags = platform::kMbYesNo | platform::kMbIconQuestion;
    if (platform::ShowMessageBox(texts::kExitQuestion, texts::kExitQuestionTitle, flags) != platform::kIdYes)
        return;
    if (时钟2 != nullptr) 时钟2->SetInterval(0);
    if (时钟1 != nullptr) 时钟1->SetInterval(0);
    platform::ProcessPendingMessages();
    ClearMarketplaceCookies(CookieDomain());
    platform::EndProgram(0);
}
