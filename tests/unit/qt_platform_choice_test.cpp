// The window-system plug-in the program asks Qt for.
#include "platform/qt_platform_choice.h"
#include "tests/support/scoped_variable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ChooseQtPlatform;
using platform::DisplayEnvironment;

struct Desktop {
    const char* what;
    DisplayEnvironment environment;  // QT_QPA_PLATFORM, WAYLAND_DISPLAY, XDG_SESSION_TYPE, DISPLAY
    const char* choice;
};

TEST(QtPlatformChoice, AWaylandDesktopWithAnXServerRunsThroughXWaylandUnlessQtIsToldOtherwise)
{
    const Desktop desktops[] = {
        {"Wayland with XWayland", {"", "wayland-0", "wayland", ":0"}, "xcb;wayland"},
        {"Wayland socket only, no session type", {"", "wayland-1", "", ":1"}, "xcb;wayland"},
        {"Wayland session without its socket named", {"", "", "wayland", ":0"}, "xcb;wayland"},
        {"Wayland without an X server", {"", "wayland-0", "wayland", ""}, ""},
        {"Wayland session alone", {"", "", "wayland", ""}, ""},
        {"QT_QPA_PLATFORM=wayland on Wayland", {"wayland", "wayland-0", "wayland", ":0"}, ""},
        {"QT_QPA_PLATFORM=offscreen on Wayland", {"offscreen", "wayland-0", "", ":0"}, ""},
        {"QT_QPA_PLATFORM=xcb on X11", {"xcb", "", "x11", ":0"}, ""},
        {"X11", {"", "", "x11", ":0"}, ""},
        {"X11 without a session type (Xvfb)", {"", "", "", ":99"}, ""},
        {"a TTY session", {"", "", "tty", ""}, ""},
        {"no display at all", {"", "", "", ""}, ""},
    };
    for (const Desktop& desktop : desktops) {
        EXPECT_EQ(ChooseQtPlatform(desktop.environment), desktop.choice) << desktop.what;
    }
}

TEST(QtPlatformChoice, TheEnvironmentIsReadFromTheProcessWithUnsetVariablesEmpty)
{
    test_support::ScopedVariable qt("QT_QPA_PLATFORM", nullptr);
    test_support::ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-7");
    test_support::ScopedVariable session("XDG_SESSION_TYPE", "wayland");
    test_support::ScopedVariable x11("DISPLAY", ":7");
    const DisplayEnvironment read = platform::CurrentDisplayEnvironment();
    EXPECT_EQ(read.qtPlatform, "");
    EXPECT_EQ(read.waylandDisplay, "wayland-7");
    EXPECT_EQ(read.sessionType, "wayland");
    EXPECT_EQ(read.x11Display, ":7");
    EXPECT_EQ(ChooseQtPlatform(read), "xcb;wayland");
}

}  // namespace
