#pragma once
// The X windows of the test's display as the X server itself tells them,
// asked through Xlib: which window owns a selection, what a window's
// properties name, whether it is shown and where, what lies under the
// pointer. One connection serves the whole test process and stays open
// while it runs, so that the server always has a client and never resets
// between the desktop parts a test starts. A window that is gone while it
// is asked about counts as not there; no question ends the test process.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop_driver.h"

namespace e2e {

// Whether the display in DISPLAY can be reached.
bool DisplayReachable();

// The window owning the selection `selection`; 0 when none does.
unsigned long SelectionOwner(const std::string& selection);
// The selection a notification area owns on the default screen
// ("_NET_SYSTEM_TRAY_S0").
std::string SystemTraySelection();

// The window named by `window`'s property `property` (of type WINDOW); 0
// when it names none. `window` 0 stands for the root window.
unsigned long WindowNamedBy(unsigned long window, const std::string& property);

// A window as it is shown: mapped and viewable (it and all its ancestors
// mapped), left alone by window managers (override-redirect, as menus,
// tooltips and balloons are), and its place on the screen (absolute, also
// for windows inside other windows, as xwininfo gives it).
struct WindowView {
    bool viewable = false;
    bool overrideRedirect = false;
    ScreenRect place;
};
// Nothing when there is no such window; `window` 0 stands for the root
// window, whose place is the screen's.
std::optional<WindowView> ViewOf(unsigned long window);
// Whether a window is mapped and viewable.
bool WindowViewable(unsigned long window);

// The root window's children, from the bottom of the stack to its top.
std::vector<unsigned long> TopLevelWindows();
// The windows inside `window`, all levels down, parents before children.
std::vector<unsigned long> WindowsInside(unsigned long window);
// The process that says it owns `window` (_NET_WM_PID).
std::optional<pid_t> ProcessOfWindow(unsigned long window);
// The instance and class names of WM_CLASS; empty when unset.
struct WindowClass {
    std::string instance;
    std::string name;
};
WindowClass ClassOfWindow(unsigned long window);
// Whether `window`'s _NET_WM_WINDOW_TYPE lists `type`
// ("_NET_WM_WINDOW_TYPE_POPUP_MENU").
bool WindowHasType(unsigned long window, const std::string& type);

// The innermost window under the pointer; 0 when the display cannot be
// reached.
unsigned long WindowUnderPointer();

// Sends the WM_PROTOCOLS client message WM_DELETE_WINDOW to `window`, as a
// window manager does when the user closes the window. False when the
// display cannot be reached or there is no such window.
bool SendCloseRequest(unsigned long window);

}  // namespace e2e
