// The window chrome's routines without a window: what the minimise and close
// buttons do before and after sign-in, with and without a notification area,
// and the confirmed exit.
#include "shell/window_chrome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../support/cookie_store_sandbox.h"
#include "common/program_values.h"
#include "common/show_main_window.h"
#include "platform/cookie_jar.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "shell/shell_texts.h"
#include "tests/support/end_of_program_death_test.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/scoped_marketplace.h"

namespace {

using platform::GbkFromUtf8;
using platform::Text;

// Records visibility and minimising so tests can read the chrome's effects; caption and icon calls
// do nothing, and the window starts visible.
class FakeWindow : public platform::FormWindow {
public:
    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() const override { return visible_; }
    void Minimise() override { minimised_ = true; }
    void SetCaption(const Text&) override {}
    Text Caption() const override { return {}; }
    void SetIconBytes(const platform::ByteArray&) override {}
    platform::ByteArray IconBytes() const override { return {}; }

    bool visible_ = true;
    bool minimised_ = false;
};

// A recording tray whose notification area can be switched off per case.
class TrayWithArea : public test_support::RecordingTrayIcon {
public:
    bool NotificationAreaExists() const override { return exists; }
    bool exists = true;
};

class WindowChromeTest : public testing::Test {
protected:
    // Points the chrome's globals at the fakes; the first timer's interval is set so tests can
    // check that the chrome leaves it unchanged.
    void SetUp() override
    {
        desktop_ = &test_support::InstallFakePlatform();
        mainWindow = &window_;
        托盘图标1 = &tray_;
        时钟1 = &timer1_;
        时钟2 = &timer2_;
        timer1_.SetInterval(600000);
    }
    void TearDown() override
    {
        // Clearing sellerNick returns the next test to the signed-out state, and the globals stop
        // pointing at this fixture's members.
        mainWindow = nullptr;
        托盘图标1 = nullptr;
        时钟1 = nullptr;
        时钟2 = nullptr;
        sellerNick.clear();
        platform::InstallDesktop(nullptr);
    }

    test_support::FakeDesktop* desktop_ = nullptr;
    FakeWindow window_;
    TrayWithArea tray_;
    test_support::RecordingTimer timer1_;
    test_support::RecordingTimer timer2_;
};

// With a tray both buttons hide the window and show one balloon; without one, minimise only
// minimises and close asks one question instead.
TEST_F(WindowChromeTest, ButtonsAfterSignInHideToTheTrayOrFallBackWithoutOne)
{
    const struct {
        const char* label;
        void (*click)();
        bool trayExists;
        bool hidden;
        bool minimised;
        bool asked;
    } cases[] = {
        {"minimise, tray", &OnMinimiseButtonClicked, true, true, false, false},
        {"close, tray", &OnCloseButtonClicked, true, true, false, false},
        {"minimise, no tray", &OnMinimiseButtonClicked, false, false, true, false},
        {"close, no tray", &OnCloseButtonClicked, false, false, false, true},
    };
    for (const auto& c : cases) {
        // The fixture is shared by every case, so the desktop and window are reset each time
        // round.
        desktop_->Reset();
        window_ = FakeWindow();
        tray_.exists = c.trayExists;
        // Balloons are not reset between cases, so each case counts only those it adds.
        const size_t balloonsBefore = tray_.Balloons().size();
        // A non-empty seller nick stands for being signed in.
        sellerNick = GbkFromUtf8("演示小店");
        c.click();  // a question, if asked, is answered No
        EXPECT_EQ(!window_.IsVisible(), c.hidden) << c.label;
        EXPECT_EQ(window_.minimised_, c.minimised) << c.label;
        EXPECT_EQ(desktop_->MessageBoxes().size(), c.asked ? 1u : 0u) << c.label;
        EXPECT_EQ(tray_.Balloons().size() - balloonsBefore, c.hidden ? 1u : 0u) << c.label;
        EXPECT_EQ(timer1_.Interval(), 600000) << c.label;  // the refresh goes on
    }
    // The last balloon comes from the "close, tray" case, since the later cases add none.
    const auto balloons = tray_.Balloons();
    ASSERT_FALSE(balloons.empty());
    const auto& balloon = balloons.back();
    EXPECT_EQ(balloon.title, GbkFromUtf8("演示小店"));
    EXPECT_EQ(balloon.text, GbkFromUtf8("软件已经缩小到这里了，要使用时请点击此处打开！"));
    EXPECT_EQ(balloon.icon, platform::BalloonIcon::Information);
    EXPECT_EQ(balloon.milliseconds, 3000);
}

// With sellerNick still empty from TearDown, the minimise button changes nothing.
TEST_F(WindowChromeTest, MinimiseBeforeSignInDoesNothing)
{
    OnMinimiseButtonClicked();
    EXPECT_TRUE(window_.IsVisible());
    EXPECT_FALSE(window_.minimised_);
    EXPECT_TRUE(tray_.Balloons().empty());
}

TEST_F(WindowChromeTest, ShowingTheWindowBringsItBack)
{
    sellerNick = "seller";
    HideToTray();
    ASSERT_FALSE(window_.IsVisible());
    ShowMainWindow();
    EXPECT_TRUE(window_.IsVisible());
}

// Answering No keeps the program running; timer2 gets a distinct interval so any stop would show.
TEST_F(WindowChromeTest, ExitAnsweredNoLeavesTheTimersRunning)
{
    timer2_.SetInterval(1);
    desktop_->QueueMessageBoxAnswer(platform::kIdNo);
    ConfirmExit();
    const auto boxes = desktop_->MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const auto& box = boxes[0];
    EXPECT_EQ(box.text, GbkFromUtf8("真的要退出程序吗？退出后将无法方便的跟踪物流了哦！"));
    EXPECT_EQ(box.title, GbkFromUtf8("是否退出程序"));
    // The flags are compared as a raw value.
    EXPECT_EQ(box.flags, 0x24u);
    EXPECT_EQ(timer1_.Interval(), 600000);
    EXPECT_EQ(timer2_.Interval(), 1);
}

// The store file a death test's child shares with its parent: the child runs
// the test body again from the start and takes the file from the
// environment.
std::string SharedCookieStoreFile()
{
    // The parent finds no value and makes a fresh file; the child, rerunning the body, finds the
    // parent's value and uses the same file.
    const char* parentsFile = std::getenv("DORVAN_EXIT_TEST_COOKIE_FILE");
    const std::string file = parentsFile != nullptr ? parentsFile : test_support::FreshCookieStoreFile();
    // Overwrite is on so the child inherits exactly the file the parent just chose.
    setenv("DORVAN_EXIT_TEST_COOKIE_FILE", file.c_str(), 1);
    platform::SetCookieStoreFile(file);
    return file;
}

std::vector<std::string> LiveCookieNames(const std::string& file)
{
    // Repoints the store at the file and sorts the names, so comparisons ignore the order the
    // store keeps.
    platform::SetCookieStoreFile(file);
    std::vector<std::string> live;
    for (const platform::Cookie& cookie : platform::StoredCookies()) live.push_back(cookie.name);
    std::sort(live.begin(), live.end());
    return live;
}

// A far expiry makes the cookies persistent, so they are written to the store file.
const Text kInAYear = "; expires=Fri, 31-Dec-2100 1:1:1 GMT; path=/";

// Before sign-in the close button ends the program at once: no question,
// and the marketplace's cookies stay.
TEST_F(WindowChromeTest, CloseBeforeSignInEndsWithoutQuestionOrClearing)
{
    // Each death test runs in a fresh process, which is why the store file is handed over through
    // the environment.
    test_support::RunDeathTestsInFreshProcesses();
    const test_support::ScopedMarketplace marketplace(test_support::kNothingAnswersMarketplace);
    const std::string file = SharedCookieStoreFile();
    // Set before EXPECT_EXIT, so the parent's file holds the cookie whatever the child does.
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "login", "yes" + kInAYear));
    // The child must exit with code 0 and its stderr must match the end-of-program text, proving
    // the installed routine ran.
    EXPECT_EXIT(
        {
            platform::SetEndOfProgramRoutine(&test_support::SayEndOfProgramRoutineRan);
            // A question, were one asked, would be answered Yes.
            desktop_->QueueMessageBoxAnswer(platform::kIdYes);
            OnCloseButtonClicked();
        },
        ::testing::ExitedWithCode(0), test_support::kEndOfProgramRoutineRan);
    // Read in the parent after the child ended: "login" is still there.
    EXPECT_EQ(LiveCookieNames(file), std::vector<std::string>{"login"});
    // Unset so a later test starts with a fresh store file rather than this one.
    unsetenv("DORVAN_EXIT_TEST_COOKIE_FILE");
}

// Yes: both timers stop, the marketplace's cookies are overwritten with
// expired ones (a next start signs in afresh), the program ends.
TEST_F(WindowChromeTest, ExitAnsweredYesClearsTheMarketplaceCookiesAndEnds)
{
    test_support::RunDeathTestsInFreshProcesses();
    const test_support::ScopedMarketplace marketplace(test_support::kNothingAnswersMarketplace);
    const std::string file = SharedCookieStoreFile();
    const Text inAYear = kInAYear;
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "login", "yes" + inAYear));
    ASSERT_TRUE(
        platform::InternetSetCookie("http://market.localhost", "token", "abc" + inAYear + "; HttpOnly"));
    // A cookie on another host must survive, so only the marketplace's cookies are cleared.
    ASSERT_TRUE(platform::InternetSetCookie("http://other.localhost", "kept", "1" + inAYear));
    EXPECT_EXIT(
        {
            platform::SetEndOfProgramRoutine(&test_support::SayEndOfProgramRoutineRan);
            desktop_->QueueMessageBoxAnswer(platform::kIdYes);
            ConfirmExit();
        },
        ::testing::ExitedWithCode(0), test_support::kEndOfProgramRoutineRan);

    // What the ended program left in the store file, as the next start reads it.
    EXPECT_EQ(LiveCookieNames(file), std::vector<std::string>{"kept"});
    // Unset for the same reason as in the close-before-sign-in test.
    unsetenv("DORVAN_EXIT_TEST_COOKIE_FILE");
}

}  // namespace
