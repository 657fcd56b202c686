#pragma once
// The parts of the desktop around the main window that a seller works with:
// the notification area (Debian's trayer as the tray host, the program's
// icon found as an X window embedded inside it), the window manager's close
// request (WM_DELETE_WINDOW, as Alt+F4 or a task bar sends it) and message
// boxes, read and answered over the accessibility bus.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop_driver.h"
#include "e2e_support.h"
#include "x_windows.h"

namespace e2e {

// The tools this file needs besides MissingDesktopTools(); empty when all
// are there, otherwise what is missing (for a skip message).
std::string MissingTrayTools();
// MissingDesktopTools() and MissingTrayTools() together.
std::string MissingDesktopAndTrayTools();

// trayer docked at the top right of the screen, the notification area for
// the programs started while it runs. It must be there before the program
// starts, so that the program's icon is embedded at once.
class TrayHost {
public:
    TrayHost() = default;
    ~TrayHost() { Stop(); }
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    // Starts trayer and waits until it is the notification area: it owns
    // the system tray selection (programs ask that selection's owner to
    // embed their icons) and its panel window is there. False when another
    // notification area is there already, or trayer ended or did not get
    // there within the start timeout.
    bool Start(const TempFolder& folder);
    // Ends trayer and waits until the X server has let its selection go, so
    // that programs see the notification area gone and a tray host started
    // next owns the selection itself.
    void Stop();

private:
    ChildProcess process_;
};

// The program's icon in the notification area: its X window, embedded
// inside trayer's panel, and the window's place on the screen.
struct TrayIcon {
    unsigned long window = 0;
    ScreenRect place;
};
// Waits until the icon of the program with process id `pid` is in the
// notification area and the tray host has finished placing it: embedded in
// trayer's panel, viewable, with a width, inside the panel, the panel on
// the screen, and the icon and the panel in the same places on two reads in
// a row (the panel grows and moves to hold a new icon). Nothing when that
// did not come within `timeout`.
std::optional<TrayIcon> WaitForTrayIcon(pid_t pid, Clock::duration timeout);

// One click of mouse button `button` on the icon of the program with
// process id `pid`: once the icon is placed (WaitForTrayIcon), the pointer
// moves onto its centre, and once the X server has the pointer over the
// icon itself (no balloon or other window in between), the button is
// pressed and released there. The failure tells what was seen instead.
testing::AssertionResult ClickTrayIcon(pid_t pid, int button);

// Whether the program with process id `pid` shows a popup menu: a viewable
// top-level window of its process that window managers leave alone
// (override-redirect) and that is no tooltip or balloon (Qt gives those
// the type _NET_WM_WINDOW_TYPE_TOOLTIP, its menus the type "normal").
bool ShowsPopupMenu(pid_t pid);
// Opens the program's tray menu with one right click on its icon
// (ClickTrayIcon) and waits until the menu shows.
testing::AssertionResult OpenTrayMenu(pid_t pid);

// A message box (accessibility role "alert") of the program with process id
// `pid`, as the accessibility bus shows it.
struct AlertBox {
    std::string title;
    std::vector<std::string> texts;    // its labels
    std::vector<std::string> buttons;  // its push buttons' names, "&" removed
};
// The program's message box; nothing when it shows none. `folder` holds
// the reading script.
std::optional<AlertBox> ReadAlert(pid_t pid, const TempFolder& folder);
// Presses (action "Press") the message box's button named `button` (case
// ignored, "&" removed); false when there is no such box or button.
bool PressAlertButton(pid_t pid, const std::string& button, const TempFolder& folder);

}  // namespace e2e
