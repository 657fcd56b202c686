#pragma once
// The parts of the desktop around the main window that a seller works with:
// the notification area (Debian's trayer as the tray host, the program's
// icon found as an X window embedded inside it), the window manager's close
// request (WM_DELETE_WINDOW, as Alt+F4 or a task bar sends it) and message
// boxes, read and answered over the accessibility bus.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop_driver.h"
#include "e2e_support.h"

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

    // Starts trayer and waits until its panel window is there.
    bool Start(const TempFolder& folder);
    void Stop() { process_.Stop(); }
    // trayer's panel window; 0 when there is none.
    unsigned long Panel() const;

private:
    ChildProcess process_;
};

// The icon of the program with process id `pid`: its X window embedded
// somewhere inside trayer's panel; nothing while there is none.
std::optional<unsigned long> TrayIconWindow(pid_t pid);

// Whether a window is mapped and viewable.
bool WindowViewable(unsigned long window);

// Sends the WM_PROTOCOLS client message WM_DELETE_WINDOW to `window`, as a
// window manager does when the user closes the window. False when the
// display cannot be reached.
bool SendCloseRequest(unsigned long window);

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
