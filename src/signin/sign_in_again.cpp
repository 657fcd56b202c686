#include "signin/sign_in_again.h"

#include "common/program_values.h"
#include "common/row_of_notice.h"
#include "common/show_main_window.h"
#include "common/status_message.h"
#include "platform/browser_cookies.h"
#include "platform/cookie_jar.h"
#include "platform/dialogs.h"
#include "signin/seller_identity.h"
#include "signin/signin_texts.h"
#include "tracking/refresh.h"
#include "tracking/refresh_timer.h"
#include "tracking/tick_report.h"
#include "web/cookies.h"
#include "web/endpoints.h"

namespace {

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
    signInPaneOpened = false;
    if (超文本浏览框1 == nullptr) return;
    超文本浏览框1->SetVisible(false);
    超文本浏览框1->SendToBottom();
    if (高级表格1 != nullptr) 高级表格1->SetVisible(true);
    // The next sign-in navigates the pane to the login page anew.
    超文本浏览框1->LetPageGo();
}

// What the pane gained is refused; while the seller's sign-in is still
// expired the next sign-in's changes are held back again.
void RefuseHeldChanges()
{
    platform::RefuseBrowserCookieChanges();
    if (SignInExpired()) platform::HoldBrowserCookieChanges();
}

// The seller closes the pane: whatever it held is refused.
void CloseSignInPane()
{
    HideSignInPane();
    if (platform::BrowserCookieChangesHeld()) RefuseHeldChanges();
}

// The same seller: the pane's cookies reach the request store, and a tick
// runs as soon as one may.
void AcceptSignIn()
{
    platform::SyncBrowserCookies();
    platform::AcceptBrowserCookieChanges();
    ForgetSignInExpiry();
    HideSignInPane();
    ShowStatusMessage(texts::kSignedInAgain);
    RefreshSoon();
}

// Another seller: none of its cookies may reach the requests. While the
// seller's own sign-in is expired, its cookies are worth nothing and go
// too, and the login page comes back for the right account; otherwise the
// pane simply gets the store's good cookies back and closes.
void RefuseSignIn()
{
    platform::RefuseBrowserCookieChanges();
    const bool expired = SignInExpired();
    if (expired) {
        ClearMarketplaceCookies(CookieDomain());
        platform::HoldBrowserCookieChanges();
    }
    platform::ShowMessageBox(texts::kSignInAsPrefix + sellerNick + texts::kSignInAsSuffix,
                             texts::kSignInAgainTitle, platform::kMbOk | platform::kMbIconExclamation);
    if (SignInExpired()) {
        if (!platform::BrowserCookieChangesHeld()) platform::HoldBrowserCookieChanges();
        ShowSignInPane();
    } else {
        CloseSignInPane();
    }
}

}  // namespace

void OnReachPartPressed()
{
    try {
        if (signInPaneOpened && 超文本浏览框1 != nullptr && 超文本浏览框1->IsVisible()) {
            CloseSignInPane();
        } else if (SignInExpired()) {
            ShowSignInPane();
        } else {
            RefreshNow();
        }
    } catch (...) {
        // Out of memory on the way: the press does nothing, and the seller
        // can press again.
    }
}

void OnBalloonClicked(const platform::BalloonSubject& subject)
{
    try {
        switch (subject.topic) {
        case platform::BalloonTopic::RowUpdate: ShowRowOfNotice(subject.row); return;
        case platform::BalloonTopic::SignInExpiry:
            ShowMainWindow();
            if (SignInExpired()) ShowSignInPane();
            return;
        case platform::BalloonTopic::Notice: ShowMainWindow(); return;
        }
    } catch (...) {
        // Out of memory on the way: the click shows nothing more; the tray
        // icon still brings the window back.
    }
}

void OnBrowserPaneEscape()
{
    try {
        if (signInPaneOpened && !sellerNick.empty()) CloseSignInPane();
    } catch (...) {
        // Out of memory on the way: the pane stays open, and the seller can
        // press Escape again.
    }
}

bool SignInAgainPending()
{
    return !sellerNick.empty() && platform::BrowserCookieChangesHeld();
}

void CheckSignedInAgain(const std::function<platform::Text()>& readPage)
{
    if (checking || !SignInAgainPending()) return;
    // Set before the page is read: the read handles window messages, and a
    // second download-complete among them must not check again.
    checking = true;
    try {
        const platform::Text html = readPage();
        platform::Text nick;
        if (SignInAgainPending() && ReadSellerNick(html, nick)) {
            if (nick == sellerNick) {
                AcceptSignIn();
            } else {
                RefuseSignIn();
            }
        }
    } catch (...) {
        // The page could not be read whole: the changes stay held, and the
        // next load of the member home page checks again.
    }
    checking = false;
}
