#include "signin/login_page_driver.h"

#include <memory>

#include "common/program_values.h"
#include "common/status_message.h"
#include "platform/browser_pane.h"
#include "platform/messages.h"
#include "platform/window_controls.h"
#include "signin/seller_identity.h"
#include "signin/sign_in_again.h"
#include "signin/signin_texts.h"
#include "signin/start_work.h"
#include "web/endpoints.h"

namespace {

// True from ConnectLoginPageDriver until the pane's first download-complete
// notice: until then every navigation is a step of the start-up navigation
// (its server redirects and the page's own redirects included).
bool startUpNavigation = false;

std::shared_ptr<platform::ScriptObject> OrEmpty(std::shared_ptr<platform::ScriptObject> object)
{
    if (object) return object;
    return std::make_shared<platform::EmptyScriptObject>();
}

// The document of 超文本浏览框1, kept in pageDocument. The caller holds it
// too: calls on it handle window messages while they wait for the page, and
// a notice handled meanwhile may put another document in pageDocument.
std::shared_ptr<platform::ScriptObject> TakePageDocument()
{
    pageDocument = OrEmpty(超文本浏览框1->Document());
    return pageDocument;
}

// The HTML of the page the pane shows: its document element's outer HTML.
platform::Text PageHtml()
{
    const std::shared_ptr<platform::ScriptObject> document = TakePageDocument();
    std::shared_ptr<platform::ScriptObject> element = OrEmpty(document->GetObject("documentElement"));
    return element->GetText("outerhtml");
}

// Leaving for (or arriving at) the member home page: the seller is signed in,
// and the grid takes the pane's place.
void SwapPaneForGrid()
{
    ShowStatusMessage(texts::kSignedInReading);
    超文本浏览框1->SetVisible(false);
    if (高级表格1 != nullptr) 高级表格1->SetVisible(true);
}

// The rules of OnBeforeNavigate; a step of the start-up navigation is no
// sign-in, whatever its address, but its error page still ends the program.
void HandleBeforeNavigate(bool startUpStep)
{
    if (imBrowserPane && !imBrowserPane->Address().empty()) return;
    if (超文本浏览框1 == nullptr) return;
    if (!startUpStep && AddressHasMarker(超文本浏览框1->Address(), EndpointRole::MemberHome)) {
        SwapPaneForGrid();
        return;
    }
    if (AddressHasMarker(超文本浏览框1->Address(), EndpointRole::ErrorPage)) platform::EndProgram(0);
}

}  // namespace

void OnBeforeNavigate()
{
    HandleBeforeNavigate(false);
}

void OnDownloadComplete()
{
    if (超文本浏览框1 == nullptr) return;
    const platform::Text address = 超文本浏览框1->Address();

    if (AddressHasMarker(address, EndpointRole::SecurityCheck)) {
        ShowStatusMessage(texts::kEnterVerificationCode);
        超文本浏览框1->SetVisible(true);
        超文本浏览框1->BringToTop();
        return;
    }
    if (AddressHasMarker(address, EndpointRole::MemberHome) && !sellerNick.empty() && SignInAgainPending()) {
        // A new sign-in after the marketplace ended the seller's: the page
        // tells whose it is.
        CheckSignedInAgain(&PageHtml);
        return;
    }
    if (AddressHasMarker(address, EndpointRole::MemberHome) && sellerNick.empty()) {
        const platform::Text html = PageHtml();
        // The reads wait with window messages handled: a start of work may have
        // begun meanwhile, from a later load of the page.
        if (!sellerNick.empty()) return;
        // A start that is still signed in from an earlier run reaches the
        // member home page by the start-up navigation alone, which is no
        // sign-in notice: the pane would go on covering the grid. A page
        // that shows the seller's identity is the signed-in home page.
        platform::Text nick;
        if (超文本浏览框1->IsVisible() && ReadSellerNick(html, nick)) SwapPaneForGrid();
        StartWork(html);
        // Once the grid has taken the pane's place, nothing more is wanted
        // of the member home page until a new sign-in navigates the pane.
        if (超文本浏览框1 != nullptr && !sellerNick.empty()) 超文本浏览框1->LetPageGo();
        return;
    }
    if (AddressHasMarker(address, EndpointRole::Login)) {
        const std::shared_ptr<platform::ScriptObject> document = TakePageDocument();
        std::shared_ptr<platform::ScriptObject> element =
            OrEmpty(document->Call("getElementById", {"J_Quick2Static"}));
        element->Call("click", {});
        ShowStatusMessage(texts::kStartedPleaseSignIn);
        return;
    }
    if (AddressHasMarker(address, EndpointRole::TradeArchive)) {
        超文本浏览框1->SetVisible(false);
        超文本浏览框1->SendToBottom();
        ShowStatusMessage(texts::kVerificationPassed);
    }
}

bool OnNewWindow()
{
    return false;
}

void ConnectLoginPageDriver(platform::BrowserPane& pane)
{
    startUpNavigation = true;
    pane.OnBeforeNavigate = [] { HandleBeforeNavigate(startUpNavigation); };
    pane.OnDownloadComplete = [] {
        startUpNavigation = false;
        OnDownloadComplete();
    };
    pane.OnNewWindow = [] { return OnNewWindow(); };
}
