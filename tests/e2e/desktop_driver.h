#pragma once
// Working the running program through the desktop, as a seller does: mouse
// and keys through xdotool, the clipboard through xclip, windows found in
// the X window tree, and the places of the grid's cells read over the
// accessibility bus (AT-SPI), which the test starts for the program.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {

// A command line run through /bin/sh: its standard output (standard error
// is dropped). `exitCode` gets the command's exit code.
std::string RunShell(const std::string& commandLine, int* exitCode = nullptr);
// `text` quoted for /bin/sh.
std::string ShellQuoted(const std::string& text);

// The programs the desktop driver needs; empty when all are there,
// otherwise what is missing (for a skip message).
std::string MissingDesktopTools();

// A session bus with the accessibility bus behind it, for the programs this
// test starts from now on: while it lives, DBUS_SESSION_BUS_ADDRESS and
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON are set in this process's environment
// (children inherit them); the earlier values come back when it stops.
class AccessibilityBus {
public:
    AccessibilityBus() = default;
    ~AccessibilityBus() { Stop(); }
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool Start(const TempFolder& folder);
    void Stop();

private:
    ChildProcess sessionBus_;
    ChildProcess accessibilityLauncher_;
    bool started_ = false;
    std::optional<std::string> previousAddress_;
    std::optional<std::string> previousAlwaysOn_;
};

// A rectangle in screen coordinates.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
    bool Contains(const ScreenRect& other) const
    {
        return other.x >= x && other.y >= y && other.x + other.width <= x + width &&
               other.y + other.height <= y + height;
    }
};

// The program's order grid as the accessibility bus shows it: the table's
// place and the place of each data row's cell in `column` (index 0 is the
// grid's first data row, as in the state dump's "rows").
struct GridCells {
    ScreenRect table;
    std::vector<ScreenRect> cells;
    // The data row of the grid's current cell (accessibility state
    // "focused"); nothing without one.
    std::optional<int> currentRow;
};

// Where the status bar's last part is inside the main window: after part 0
// (60 px) and part 1 (800 px at the default width), each with the bar's
// 2-px spacing, 330 px wide, in the 20-px bar at the window's bottom.
constexpr int kLastStatusPartCentreX = 2 + 60 + 2 + 800 + 2 + 330 / 2;
constexpr int LastStatusPartCentreY(int windowHeight)
{
    return windowHeight - 20 / 2;
}
// Read from the program with process id `pid`; nothing when its grid cannot
// be read (yet). `folder` holds the reading script.
std::optional<GridCells> ReadGridCells(pid_t pid, int column, const TempFolder& folder);

// Mouse and keys.
void MouseClick(int x, int y, int button = 1);
// The pointer moved without a click, and a click where the pointer is.
void MovePointer(int x, int y);
void ClickAtPointer(int button);
void MouseDoubleClick(int x, int y);
// Key names as xdotool knows them ("Down", "Return"), pressed in turn.
void PressKeys(const std::vector<std::string>& keys);

// The clipboard's text (UTF-8); nothing when no program offers any.
std::optional<std::string> ClipboardText();

// Visible top-level X windows: of the process `pid` whose name matches
// `nameRegex`, or whose class matches `classRegex`.
std::vector<unsigned long> WindowsOfProcess(pid_t pid, const std::string& nameRegex);
std::vector<unsigned long> WindowsOfClass(const std::string& classRegex);
std::string WindowName(unsigned long window);
// A window's place on the screen: its absolute position, also for windows
// inside other windows (a tray icon inside the tray's panel).
std::optional<ScreenRect> WindowPlace(unsigned long window);

}  // namespace e2e
