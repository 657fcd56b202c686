// The login page driver against stand-ins for the browser pane, its
// document, the grid's view and the status bar: which rule each address
// meets, in which order, with which status text, the start-up navigation,
// and the one start of work of a run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/program_values.h"
#include "platform/browser_pane.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/program_dir.h"
#include "platform/window_controls.h"
#include "signin/login_page_driver.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_grid.h"
#include "tests/support/scoped_marketplace.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/seller_centre_market.h"
#include "web/endpoints.h"

namespace {

using platform::GbkFromUtf8;
using platform::Text;
using test_support::kMemberHomeOfSellerMe;

// Every call on a script object, in order, as "name(arguments)".
using CallLog = std::vector<std::string>;

// Writes every property read, text read and method call to the shared log, prefixed by its own
// name, so a test can compare the exact order of page accesses. It never reports itself empty, and
// anything it was not given comes back as an EmptyScriptObject.
class FakeScriptObject : public platform::ScriptObject {
public:
    // log_ is held by reference, so the CallLog must outlive the object; the fixture declares
    // calls_ before the objects that write to it.
    FakeScriptObject(std::string name, CallLog& log) : name_(std::move(name)), log_(log) {}

    bool IsEmpty() const override { return false; }
    // Logs "name.get property", e.g. "document.get documentElement", then hands back the child
    // kept under that property name.
    std::shared_ptr<platform::ScriptObject> GetObject(const Text& name) override
    {
        log_.push_back(name_ + ".get " + name);
        return Child(name);
    }
    // Logs "name.text property"; a property with no entry in texts reads as an empty Text.
    Text GetText(const Text& name) override
    {
        log_.push_back(name_ + ".text " + name);
        // The read waits with window messages handled: what happens meanwhile.
        if (duringNextRead) std::exchange(duringNextRead, nullptr)();
        auto found = texts.find(name);
        return found == texts.end() ? Text() : found->second;
    }
    // Arguments are joined with bare commas, e.g. "document.getElementById(J_Quick2Static)". The
    // result is looked up by method name only, so getElementById returns the child under
    // "getElementById" whatever id is passed.
    std::shared_ptr<platform::ScriptObject> Call(const Text& method, const std::vector<Text>& args) override
    {
        std::string call = name_ + "." + method + "(";
        for (size_t i = 0; i < args.size(); ++i) call += (i > 0 ? "," : "") + args[i];
        log_.push_back(call + ")");
        return Child(method);
    }

    // Objects handed out by property or method name; others are empty.
    std::map<std::string, std::shared_ptr<platform::ScriptObject>> children;
    std::map<std::string, Text> texts;
    std::function<void()> duringNextRead;

private:
    // Properties and methods share one map, so a name registered for one answers for the other as
    // well.
    std::shared_ptr<platform::ScriptObject> Child(const std::string& name)
    {
        auto found = children.find(name);
        if (found != children.end()) return found->second;
        return std::make_shared<platform::EmptyScriptObject>();
    }

    std::string name_;
    CallLog& log_;
};

// The address is only the stored field: Navigate overwrites it and sends no notices. Visibility is
// a plain flag, stacking calls are recorded as "top" or "bottom", and documentsTaken counts every
// Document() call.
class FakePane : public platform::BrowserPane {
public:
    Text Address() const override { return address; }
    void Navigate(const Text& url) override { address = url; }
    bool IsVisible() const override { return visible; }
    void SetVisible(bool shown) override { visible = shown; }
    void BringToTop() override { stacking.push_back("top"); }
    void SendToBottom() override { stacking.push_back("bottom"); }
    std::shared_ptr<platform::ScriptObject> Document() override
    {
        ++documentsTaken;
        return document;
    }
    // The copy is a new pane with an empty address and no document, sharing nothing with this one.
    std::shared_ptr<platform::BrowserPane> MakeCopy() override { return std::make_shared<FakePane>(); }

    Text address;
    bool visible = true;
    std::vector<std::string> stacking;
    std::shared_ptr<platform::ScriptObject> document;
    int documentsTaken = 0;
};

class FakeControl : public platform::Control {
public:
    void SetVisible(bool shown) override { visible = shown; }
    bool IsVisible() const override { return visible; }
    bool visible = false;
};

Text Marker(EndpointRole role)
{
    return EndpointMarker(role);
}
Text Address(EndpointRole role, const Text& query = Text())
{
    return "http://" + Marker(role) + query;
}

// Expected texts of the status bar's message part, converted from UTF-8 literals with GbkFromUtf8
// before comparison.
const Text kEnterCode = GbkFromUtf8("请填入验证码！");
const Text kPleaseSignIn = GbkFromUtf8("启动成功，请登录卖家帐号。");
const Text kCodePassed = GbkFromUtf8("验证码验证成功！");
const Text kReading = GbkFromUtf8("帐号登录成功，正在读取数据，请稍候！");

// SetUp builds a document whose documentElement is "root" and whose getElementById answers "link",
// all three writing to one call log. It then points the driver's globals at this fixture's pane,
// grid and status bar.
class LoginPageDriverTest : public testing::Test {
protected:
    void SetUp() override
    {
        document_ = std::make_shared<FakeScriptObject>("document", calls_);
        element_ = std::make_shared<FakeScriptObject>("root", calls_);
        link_ = std::make_shared<FakeScriptObject>("link", calls_);
        document_->children["documentElement"] = element_;
        document_->children["getElementById"] = link_;
        // A page without the seller's identity: the start of work returns at once.
        element_->texts["outerhtml"] = "<html><body>no identity here</body></html>";
        pane_.document = document_;
        // These globals point at fixture members, so TearDown must null them before the members
        // are destroyed.
        超文本浏览框1 = &pane_;
        高级表格1 = &grid_;
        状态条1 = &status_;
    }

    void TearDown() override
    {
        超文本浏览框1 = nullptr;
        高级表格1 = nullptr;
        状态条1 = nullptr;
        // imBrowserPane, pageDocument and sellerNick are program-wide driver state; without this
        // reset one test's values would carry into the next.
        imBrowserPane.reset();
        pageDocument.reset();
        sellerNick.clear();
    }

    // Only kMessagePart is read; other parts of the status bar are not checked.
    Text Status() const { return status_.PartText(platform::kMessagePart); }

    FakePane pane_;
    test_support::FakeGrid grid_;
    test_support::RecordingStatusBar status_;
    CallLog calls_;
    std::shared_ptr<FakeScriptObject> document_, element_, link_;
};

// One OnDownloadComplete call per case. Afterwards the test checks the status text, the pane's
// visibility and stacking, the logged page accesses, whether the document was kept, and that the
// grid stays hidden.
TEST_F(LoginPageDriverTest, DownloadCompleteTakesTheFirstRuleThatMatches)
{
    struct Case {
        const char* name;
        Text address;
        Text nick;
        Text status;       // part 1 afterwards
        bool paneVisible;  // the pane starts visible
        std::vector<std::string> stacking;
        CallLog calls;
    };
    // The marker is placed inside redirectURL queries to check which rule wins when an address
    // carries two markers.
    const Text memberHome = Marker(EndpointRole::MemberHome);
    // A security check wins even when its query names the member home page. A login page naming
    // member home is read like the member home page only while sellerNick is empty; once it is
    // set, the page is handled as a login page. A marker whose slashes are encoded as %2F matches
    // nothing.
    const std::vector<Case> cases = {
        {"security check",
         Address(EndpointRole::SecurityCheck, "?ticket=1"),
         "",
         kEnterCode,
         true,
         {"top"},
         {}},
        {"security check leading back to the member home page",
         Address(EndpointRole::SecurityCheck, "?redirectURL=http://" + memberHome),
         "",
         kEnterCode,
         true,
         {"top"},
         {}},
        {"member home before sign-in",
         Address(EndpointRole::MemberHome),
         "",
         "",
         true,
         {},
         {"document.get documentElement", "root.text outerhtml"}},
        {"member home after sign-in", Address(EndpointRole::MemberHome), "seller", "", true, {}, {}},
        {"login page",
         Address(EndpointRole::Login),
         "",
         kPleaseSignIn,
         true,
         {},
         {"document.getElementById(J_Quick2Static)", "link.click()"}},
        {"login page carrying the member-home marker, before sign-in",
         Address(EndpointRole::Login, "?redirectURL=http://" + memberHome),
         "",
         "",
         true,
         {},
         {"document.get documentElement", "root.text outerhtml"}},
        {"login page carrying the member-home marker, after sign-in",
         Address(EndpointRole::Login, "?redirectURL=http://" + memberHome),
         "seller",
         kPleaseSignIn,
         true,
         {},
         {"document.getElementById(J_Quick2Static)", "link.click()"}},
        {"verification passed",
         Address(EndpointRole::TradeArchive, "?redirectURL=x"),
         "",
         kCodePassed,
         false,
         {"bottom"},
         {}},
        {"any other page", "http://example.test/", "", "", true, {}, {}},
        {"member-home marker only URL-encoded",
         Address(EndpointRole::ErrorPage, "?u=" + platform::ReplaceAll(memberHome, "/", "%2F")),
         "",
         "",
         true,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane_.address = c.address;
        pane_.visible = true;
        pane_.stacking.clear();
        calls_.clear();
        status_.Clear();
        // Cleared here so the check below sees only what this call kept.
        pageDocument.reset();
        // An empty nick marks a run not yet signed in, which decides whether a member-home address
        // has its page read.
        sellerNick = c.nick;

        OnDownloadComplete();

        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(pane_.visible, c.paneVisible);
        EXPECT_EQ(pane_.stacking, c.stacking);
        EXPECT_EQ(calls_, c.calls);
        EXPECT_FALSE(grid_.IsVisible());
        // The document is kept exactly when a rule reads the page.
        EXPECT_EQ(pageDocument != nullptr, !c.calls.empty());
        if (pageDocument) {
            // Compares pointers: the kept document is the pane's own object.
            EXPECT_EQ(pageDocument.get(), document_.get());
        }
    }
}

TEST_F(LoginPageDriverTest, LoginPageWithoutSwitchStillAsksToSignIn)
{
    // With the child gone, getElementById answers with an empty object, so no click is logged.
    document_->children.erase("getElementById");
    pane_.address = Address(EndpointRole::Login);
    OnDownloadComplete();
    EXPECT_EQ(calls_, CallLog{"document.getElementById(J_Quick2Static)"});
    EXPECT_EQ(Status(), kPleaseSignIn);

    // A pane without any document is no different.
    pane_.document = nullptr;
    // Cleared so that the check below sees a fresh write rather than the earlier status text.
    status_.Clear();
    OnDownloadComplete();
    EXPECT_EQ(Status(), kPleaseSignIn);
}

// Navigating to the member home page writes kReading to the status bar, hides the pane and shows
// the grid.
TEST_F(LoginPageDriverTest, LeavingForTheMemberHomePageSwapsPaneForGrid)
{
    pane_.address = Address(EndpointRole::MemberHome);
    OnBeforeNavigate();
    EXPECT_EQ(Status(), kReading);
    EXPECT_FALSE(pane_.visible);
    EXPECT_TRUE(grid_.IsVisible());

    // Other addresses, and the marker only in encoded form, change nothing.
    for (const Text& address :
         {Address(EndpointRole::Login), Address(EndpointRole::SecurityCheck),
          "http://x.test/?r=" + platform::ReplaceAll(Marker(EndpointRole::MemberHome), "/", "%2F")}) {
        SCOPED_TRACE(address);
        // Both controls and the status are reset before every address, so any change made by that
        // address would show.
        pane_.visible = true;
        grid_.SetVisible(false);
        status_.Clear();
        pane_.address = address;
        OnBeforeNavigate();
        EXPECT_TRUE(pane_.visible);
        EXPECT_FALSE(grid_.IsVisible());
        EXPECT_EQ(Status(), "");
    }
}

TEST_F(LoginPageDriverTest, TheImPaneWithAnAddressSilencesEveryNavigation)
{
    auto imPane = std::make_shared<FakePane>();
    // imBrowserPane is program-wide; TearDown resets it.
    imBrowserPane = imPane;
    pane_.address = Address(EndpointRole::MemberHome);

    imPane->address = "http://im.test/contact";
    OnBeforeNavigate();
    EXPECT_TRUE(pane_.visible);
    EXPECT_FALSE(grid_.IsVisible());

    // A copy that has not been sent anywhere yet does not.
    imPane->address.clear();
    OnBeforeNavigate();
    EXPECT_FALSE(pane_.visible);
    EXPECT_TRUE(grid_.IsVisible());
}

TEST_F(LoginPageDriverTest, AStartStillSignedInFromAnEarlierRunShowsTheGrid)
{
    const test_support::ScopedMarketplace marketplace(test_support::kNothingAnswersMarketplace);
    // The start-up navigation is skipped; the member home page then loads
    // without any sign-in notice in between.
    ConnectLoginPageDriver(pane_);
    pane_.address = Address(EndpointRole::MemberHome);
    // This first navigation counts as the start-up navigation, so the pane is not swapped for the
    // grid.
    pane_.OnBeforeNavigate();
    EXPECT_TRUE(pane_.visible);

    // A page without the seller's identity is no signed-in home page.
    pane_.OnDownloadComplete();
    EXPECT_TRUE(pane_.visible);
    EXPECT_FALSE(grid_.IsVisible());

    // With the identity, the grid takes the pane's place before the start of
    // work goes on; here nothing answers its seller-centre request, so it
    // ends the program, and the end-of-program routine reports what it saw.
    element_->texts["outerhtml"] = kMemberHomeOfSellerMe;
    // EXPECT_EXIT runs the block in a child process and requires exit code 0 and stderr matching
    // "pane 0 grid 1".
    EXPECT_EXIT(
        {
            platform::SetEndOfProgramRoutine(+[] {
                // The routine is a captureless lambda turned into a function pointer by +, so it
                // reaches the controls through the globals. Each bool passed to %d is promoted to
                // int and prints as 0 or 1.
                std::fprintf(stderr, "pane %d grid %d\n", 超文本浏览框1->IsVisible(), 高级表格1->IsVisible());
            });
            pane_.OnDownloadComplete();
        },
        testing::ExitedWithCode(0), "pane 0 grid 1");
}

TEST_F(LoginPageDriverTest, NoPageOpensANewWindow)
{
    // OnNewWindow answers false even here, before any page has been loaded.
    EXPECT_FALSE(OnNewWindow());
}

TEST_F(LoginPageDriverTest, ErrorPageEndsTheProgram)
{
    pane_.address = Address(EndpointRole::ErrorPage);
    // The empty pattern matches any stderr, so only the exit code 0 is checked.
    EXPECT_EXIT(OnBeforeNavigate(), testing::ExitedWithCode(0), "");
}

// Each case replays a series of notices after a fresh ConnectLoginPageDriver. A later member-home
// navigation swaps the pane for the grid only after a page has finished loading. That can be a
// loaded login page, or any page completed before a navigation notice arrives.
TEST_F(LoginPageDriverTest, NoStepOfTheStartUpNavigationIsASignIn)
{
    struct Case {
        const char* name;
        std::vector<std::string> notices;  // "navigate <page>" or "complete <page>"
        bool gridShownAtEnd;
    };
    const std::vector<Case> cases = {
        {"the start-up navigation alone", {"navigate home"}, false},
        {"redirected to the member home page again", {"navigate home", "navigate home"}, false},
        {"redirected to a login page that names the member home page",
         {"navigate home", "navigate login-home"},
         false},
        {"redirected through the login page back home",
         {"navigate home", "navigate login", "navigate home"},
         false},
        {"start-up notice missed, redirected on", {"navigate login", "navigate home"}, false},
        {"signed in once the login page has loaded",
         {"navigate home", "navigate login", "complete login", "navigate home"},
         true},
        {"start-up notices missed, page already loaded", {"complete other", "navigate home"}, true},
    };
    const Text memberHome = Marker(EndpointRole::MemberHome);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane_.visible = true;
        grid_.SetVisible(false);
        // Connecting again for every case restarts the start-up navigation, so no case inherits
        // the previous one's progress.
        ConnectLoginPageDriver(pane_);
        for (const std::string& notice : c.notices) {
            // "login-home" must be tested before "home", since it also ends with "home" and would
            // otherwise get the plain member-home address.
            if (notice.ends_with("login-home")) {
                pane_.address = Address(EndpointRole::Login, "?redirectURL=http://" + memberHome);
            } else if (notice.ends_with("home")) {
                pane_.address = Address(EndpointRole::MemberHome);
            } else if (notice.ends_with("login")) {
                pane_.address = Address(EndpointRole::Login);
            } else {
                pane_.address = "http://x.test/";
            }
            // The prefix chooses the notice: "navigate" leads to OnBeforeNavigate; anything else,
            // i.e. "complete", leads to OnDownloadComplete.
            if (notice.starts_with("navigate")) {
                pane_.OnBeforeNavigate();
            } else {
                pane_.OnDownloadComplete();
            }
        }
        EXPECT_EQ(grid_.IsVisible(), c.gridShownAtEnd);
        // Exactly one of pane and grid is shown at the end.
        EXPECT_EQ(pane_.visible, !c.gridShownAtEnd);
        EXPECT_FALSE(pane_.OnNewWindow());
    }
}

TEST_F(LoginPageDriverTest, AnErrorPageInTheStartUpNavigationEndsTheProgram)
{
    ConnectLoginPageDriver(pane_);
    pane_.address = Address(EndpointRole::MemberHome);
    pane_.OnBeforeNavigate();
    pane_.address = Address(EndpointRole::ErrorPage);
    EXPECT_EXIT(pane_.OnBeforeNavigate(), testing::ExitedWithCode(0), "");
}

TEST_F(LoginPageDriverTest, AMemberHomeLoadDuringTheReadsOfAnotherStartsNoSecondWork)
{
    const test_support::ScratchFolder folder("dorvan-one-start");
    // An empty path means the scratch folder could not be made.
    ASSERT_FALSE(folder.Path().empty());
    // Ends the run once the first load's handling has returned; the
    // duplicate sign-in message would end it with 0 before.
    constexpr int kHandled = 42;
    EXPECT_EXIT(
        {
            test_support::SellerCentreMarket market;
            platform::SetProgramDirectory(folder.Path().string());
            element_->texts["outerhtml"] = kMemberHomeOfSellerMe;
            pane_.address = Address(EndpointRole::MemberHome);
            // The page loads again while its first load's document is read;
            // that second load's start of work runs to its end meanwhile.
            element_->duringNextRead = [] { OnDownloadComplete(); };
            OnDownloadComplete();
            std::fprintf(stderr, "seller centre asked %zu time(s)\n", market.SellerCentreCookies().size());
            std::_Exit(kHandled);
        },
        testing::ExitedWithCode(kHandled), "seller centre asked 1 time");
}

TEST_F(LoginPageDriverTest, AMemberHomePageWithoutIdentityLeavesTheStartToTheNextLoad)
{
    const test_support::ScratchFolder folder("dorvan-next-start");
    ASSERT_FALSE(folder.Path().empty());
    constexpr int kHandled = 42;
    EXPECT_EXIT(
        {
            test_support::SellerCentreMarket market;
            platform::SetProgramDirectory(folder.Path().string());
            pane_.address = Address(EndpointRole::MemberHome);
            OnDownloadComplete();
            element_->texts["outerhtml"] = kMemberHomeOfSellerMe;
            OnDownloadComplete();
            std::fprintf(stderr, "seller centre asked %zu time(s), seller %s\n",
                         market.SellerCentreCookies().size(), sellerNick.c_str());
            std::_Exit(kHandled);
        },
        testing::ExitedWithCode(kHandled), "seller centre asked 1 time\\(s\\), seller me");
}

}  // namespace
