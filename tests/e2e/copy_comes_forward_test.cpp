// A seller who forgot that the program already works for the shop starts it
// again: the new copy is refused as before, and the copy that holds the
// seller brings its main window to the front, out of the tray or from behind
// another window. A copy for another shop is left as it was, and a copy
// killed without ending leaves nothing in the next copy's way.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop_driver.h"
#include "e2e_support.h"
#include "e2e_texts.h"
#include "program_on_desktop_fixture.h"
#include "tray_driver.h"
#include "x_windows.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Whether `upper` is above `lower` in the stack of top-level windows.
bool Above(unsigned long upper, unsigned long lower)
{
    const std::vector<unsigned long> fromBottom = TopLevelWindows();
    const auto upperAt = std::find(fromBottom.begin(), fromBottom.end(), upper);
    const auto lowerAt = std::find(fromBottom.begin(), fromBottom.end(), lower);
    return upperAt != fromBottom.end() && lowerAt != fromBottom.end() && lowerAt < upperAt;
}

// One copy of the program signed in and its main window.
struct SignedInCopy {
    ProgramCopy program;
    unsigned long window = 0;
};

class CopyComesForwardTest : public ProgramOnDesktopTest {
protected:
    CopyComesForwardTest() : ProgramOnDesktopTest({.tray = true}) {}

    // Starts a copy against `market` and waits until it is signed in, its
    // grid filled, its window found and its icon in the notification area.
    void StartSignedIn(SignedInCopy& copy, const DemoMarket& market, const std::string& name)
    {
        ASSERT_TRUE(copy.program.Start(market.Base(), programDir_, folder_, name));
        QJsonObject state;
        ASSERT_TRUE(copy.program.WaitForState(GridFilled, kSignInTimeout, &state)) << copy.program.Log();
        const pid_t pid = copy.program.Process().Pid();
        const std::vector<unsigned long> windows = MainWindowsOnceOne(pid, state);
        ASSERT_EQ(windows.size(), 1u) << name << ": " << windows.size() << " main windows";
        copy.window = windows.front();
        ASSERT_TRUE(WaitForTrayIcon(pid, kStartTimeout).has_value())
            << name << ": no icon in the notification area";
    }

    // The window manager's close request: the window goes to the tray.
    static void HideToTray(const SignedInCopy& copy)
    {
        ASSERT_TRUE(SendCloseRequest(copy.window));
        ASSERT_TRUE(WaitUntil([&] { return !WindowViewable(copy.window); }, kStartTimeout))
            << "the window did not go to the tray";
    }

    // Starts a copy for the seller of `market` that another copy holds and
    // waits for its refusal (the message over the refused copy's window);
    // `whileRefused` runs while the message is shown, then the message is
    // closed and the copy must end with status 0.
    void ExpectRefused(const DemoMarket& market, const std::string& name,
                       const std::function<void()>& whileRefused)
    {
        ProgramCopy refused;
        ASSERT_TRUE(refused.Start(market.Base(), programDir_, folder_, name));
        QJsonObject state;
        ASSERT_TRUE(refused.WaitForState([](const QJsonObject& s) { return s["modal"].isObject(); },
                                         kSignInTimeout, &state))
            << refused.Log();
        EXPECT_EQ(state["modal"].toObject()["title"].toString(), kCannotSignInTwice);
        EXPECT_EQ(state["modal"].toObject()["text"].toString(), kAlreadySignedIn);
        whileRefused();
        refused.Command("close-dialog");
        const std::optional<int> exitCode = refused.Process().WaitForExit(kStartTimeout);
        ASSERT_TRUE(exitCode.has_value()) << refused.Log();
        EXPECT_EQ(*exitCode, 0);
    }
};

TEST_F(CopyComesForwardTest, TheCopyHoldingTheSellerComesForwardWhileTheOtherShopsCopyStaysAsItWas)
{
    DemoMarket market, otherMarket;
    ASSERT_TRUE(market.Start({"--orders", "4", "--seed", "3", "--auto-sign-in"}, folder_));
    ASSERT_TRUE(
        otherMarket.Start({"--orders", "4", "--seed", "4", "--auto-sign-in", "--seller", "other-shop"},
                          folder_, "other-market"));
    SignedInCopy first, other;
    ASSERT_NO_FATAL_FAILURE(StartSignedIn(first, market, "first"));
    ASSERT_NO_FATAL_FAILURE(StartSignedIn(other, otherMarket, "other"));

    // Both in the tray: the refused copy's call brings back only the first.
    ASSERT_NO_FATAL_FAILURE(HideToTray(first));
    ASSERT_NO_FATAL_FAILURE(HideToTray(other));
    ASSERT_NO_FATAL_FAILURE(ExpectRefused(market, "second", [&] {
        EXPECT_TRUE(WaitUntil([&] { return WindowViewable(first.window); }, kStartTimeout))
            << "the first copy's window stayed in the tray\n"
            << first.program.Log();
        EXPECT_FALSE(WindowViewable(other.window)) << "the other shop's copy came forward too";
    }));

    // The other shop's window, brought back from its tray icon, covers the
    // first one (they share the middle of the screen); the next refused copy
    // raises the first above it.
    ASSERT_TRUE(ClickTrayIcon(other.program.Process().Pid(), 1));
    ASSERT_TRUE(WaitUntil([&] { return WindowViewable(other.window) && Above(other.window, first.window); },
                          kStartTimeout))
        << "the other shop's window did not come over the first";
    ASSERT_NO_FATAL_FAILURE(ExpectRefused(market, "third", [&] {
        EXPECT_TRUE(WaitUntil([&] { return Above(first.window, other.window); }, kStartTimeout))
            << "the first copy's window stayed behind the other shop's";
    }));

    // Both copies still work for their shops.
    EXPECT_TRUE(first.program.Process().Running());
    EXPECT_TRUE(other.program.Process().Running());
    EXPECT_TRUE(GridFilled(first.program.State()));
    EXPECT_TRUE(GridFilled(other.program.State()));
    EXPECT_TRUE(first.program.State()["modal"].isNull());
    EXPECT_TRUE(other.program.State()["modal"].isNull());
}

TEST_F(CopyComesForwardTest, AStartAfterAKilledCopyWorksAndComesForwardForTheNextRefusedCopy)
{
    DemoMarket market;
    ASSERT_TRUE(market.Start({"--orders", "4", "--seed", "3", "--auto-sign-in"}, folder_));
    SignedInCopy killed;
    ASSERT_NO_FATAL_FAILURE(StartSignedIn(killed, market, "killed"));
    ASSERT_EQ(::kill(killed.program.Process().Pid(), SIGKILL), 0);
    ASSERT_TRUE(WaitUntil([&] { return !killed.program.Process().Running(); }, kStartTimeout));
    // Its socket is left behind in the lock place.
    int sockets = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(programDir_))
        sockets += entry.symlink_status().type() == fs::file_type::socket ? 1 : 0;
    EXPECT_EQ(sockets, 1);

    SignedInCopy again;
    ASSERT_NO_FATAL_FAILURE(StartSignedIn(again, market, "again"));
    EXPECT_TRUE(again.program.State()["modal"].isNull());
    ASSERT_NO_FATAL_FAILURE(HideToTray(again));
    ASSERT_NO_FATAL_FAILURE(ExpectRefused(market, "refused", [&] {
        EXPECT_TRUE(WaitUntil([&] { return WindowViewable(again.window); }, kStartTimeout))
            << "the window stayed in the tray\n"
            << again.program.Log();
    }));
    EXPECT_TRUE(again.program.Process().Running());
}

}  // namespace
}  // namespace e2e
