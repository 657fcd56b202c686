// A seller whose window waits in the notification area when the panel that
// holds the tray ends (it crashed, or the desktop was reconfigured): the
// window comes back on the screen by itself, in its normal state and without
// taking the focus, so that the seller can still reach the program; a tray
// that comes back later leaves the window where it is.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "desktop_driver.h"
#include "e2e_support.h"
#include "e2e_texts.h"
#include "program_on_desktop_fixture.h"
#include "tray_driver.h"
#include "window_manager.h"

namespace e2e {
namespace {

class WindowNeverLostTest : public ProgramOnDesktopTest {
protected:
    WindowNeverLostTest() : ProgramOnDesktopTest({.tray = true}) {}
};

TEST_F(WindowNeverLostTest, AWindowHiddenToATrayThatEndsComesBackWithoutTheFocusAndStaysWhenATrayReturns)
{
    DemoMarket market;
    ASSERT_TRUE(market.Start({"--orders", "3", "--seed", "3", "--auto-sign-in"}, folder_));
    ProgramCopy program;
    ASSERT_TRUE(program.Start(market.Base(), folder_ / "program", folder_, "dorvan"));
    QJsonObject state;
    ASSERT_TRUE(program.WaitForState(GridFilled, kSignInTimeout, &state)) << program.Log();
    const pid_t pid = program.Process().Pid();
    const std::vector<unsigned long> windows = MainWindowsOnceOne(pid, state);
    ASSERT_EQ(windows.size(), 1u);
    const unsigned long window = windows.front();
    ASSERT_TRUE(WaitForTrayIcon(pid, kStartTimeout).has_value()) << "no icon in the notification area";

    // Closed by the window manager's close request: into the tray.
    ASSERT_TRUE(SendCloseRequest(window));
    ASSERT_TRUE(WaitUntil([&] { return !WindowViewable(window); }, kStartTimeout))
        << "the window did not go to the tray";

    // The panel ends: the window comes back without the keyboard focus
    // (without a window manager, a window that asked for the focus would
    // get it at once).
    const auto trayEnded = Clock::now();
    tray_.Stop();
    const bool back = WaitUntil([&] { return WindowViewable(window); }, kStartTimeout);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - trayEnded);
    ASSERT_TRUE(back) << "the window stayed hidden after the tray ended\n" << program.Log();
    std::cout << "[ figures  ] the window came back " << waited.count() << " ms after the tray host ended\n";
    RecordProperty("windowBackMs", static_cast<int>(waited.count()));
    EXPECT_NE(FocusedWindow(), window) << "the window took the focus";

    // A tray host that comes back takes the icon again; the window stays.
    ASSERT_TRUE(tray_.Start(folder_));
    EXPECT_TRUE(WaitForTrayIcon(pid, kStartTimeout).has_value())
        << "the icon did not come back into the new tray";
    EXPECT_TRUE(WindowViewable(window)) << "the window went away when the tray came back";
    EXPECT_TRUE(program.Process().Running());
}

}  // namespace
}  // namespace e2e
