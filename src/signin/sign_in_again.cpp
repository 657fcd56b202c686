#include "signin/sign_in_again.h"

#include "common/alerted_row.h"
#include "common/program_values.h"
#include "platform/browser_cookies.h"
#include "platform/cookie_jar.h"
#include "platform/dialogs.h"
#include "signin/seller_identity.h"
#include "signin/signin_texts.h"
#include "tracking/refresh.h"
#include "tracking/tick_report.h"
#include "web/cookies.h"
#include "web/endpoints.h"

namespace {

// Set when the seller brings the sign-in pane back after the sign-in
// expired; cleared once the same seller has signed in again.
bool signInPaneOpened = false;
// True while CheckSignedInAgain runs (its steps handle window messages).
bool checking = false;

void ShowSignInPane()
{
    if (超文本浏览框1 == nullptr) return;
    signInPaneOpened = true;
    超文本浏览框1->Navigate(EndpointAddress(EndpointRole::Login));
    超文本浏览框1->SetVisible(true);
    超文本浏览框1->BringToTop();
}

void HideSignInPane()
{
    if (超文本浏览框1 == nullptr) return;
    超文本浏览框1->SetVisible(false);
    超文本浏览框1->SendToBottom();
    if (高级表格1 != nullptr) 高级表格1->SetVisible(true);
}

// The same seller: the pane's cookies are brought into the request store
// as the start of work does, and a tick runs as soon as one may.
void AcceptSignIn()
{
    platform::SyncBrowserCookies();
    ForgetSignInExpiry();
    signInPaneOpened = false;
    HideSignInPane();
    RefreshSoon();
}

// Another seller: none of its cookies may reach the requests.
void RefuseSignIn()
{
    platform::RefuseBrowserCookieChanges();
    ClearMarketplaceCookies(CookieDomain());
    platform::HoldBrowserCookieChanges();
    platform::ShowMessageBox(texts::kSignInAsPrefix + sellerNick + texts::kSignInAsSuffix,
                             texts::kSignInAgainTitle, platform::kMbOk | platform::kMbIconExclamation);
    if (SignInExpired()) ShowSignInPane();
}

}  // namespace

void OnReachPartPressed()
{
    try {
        if (!SignInExpired()) {
            RefreshNow();
            return;
        }
        if (超文本浏览框1 != nullptr && 超文本浏览框1->IsVisible() && signInPaneOpened) {
            HideSignInPane();
        } else {
            ShowSignInPane();
        }
    } catch (...) {
    }
}

void OnBalloonClicked()
{
    try {
        if (SignInExpired()) {
            if (mainWindow != nullptr) mainWindow->SetVisible(true);
            ShowSignInPane();
        } else {
            ShowAlertedRow();
        }
    } catch (...) {
    }
}

void OnBrowserPaneEscape()
{
    try {
        if (signInPaneOpened && !sellerNick.empty()) HideSignInPane();
    } catch (...) {
    }
}

bool SignInAgainPending()
{
    return signInPaneOpened && SignInExpired() && !sellerNick.empty();
}

void CheckSignedInAgain(const platform::Text& html)
{
    if (checking || !SignInAgainPending()) return;
    checking = true;
    try {
        platform::Text nick;
        if (ReadSellerNick(html, nick)) {
            if (nick == sellerNick) {
                AcceptSignIn();
            } else {
                RefuseSignIn();
            }
        }
    } catch (...) {
    }
    checking = false;
}
