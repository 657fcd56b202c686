/*
 * Implements the desktop driver by running shell commands. Each mouse, key, clipboard and
 * window-search action builds an xdotool or xclip command line and runs it through RunShell, which
 * collects the command's standard output from a pipe and reports its exit code. AccessibilityBus
 * starts a private dbus-daemon, reads the bus address from its log, points this process's
 * environment at it and then starts the AT-SPI bus launcher, so programs started afterwards
 * inherit both; Stop puts the earlier variables back. ReadGridCells runs an embedded Python script
 * over that bus and parses its "table", "cell" and "current" lines into a GridCells.
 */
#include "desktop_driver.h"

#include <stdio.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "accessibility_tree.h"
#include "x_windows.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// MissingDesktopTools checks that this path exists, and AccessibilityBus::Start runs it with
// --launch-immediately.
constexpr const char* kAccessibilityLauncher = "/usr/libexec/at-spi-bus-launcher";

// Prints "table X Y W H", then "cell ROW X Y W H" for every data row of the
// order grid (the table of seven columns) of the application with the given
// process id, cells in `column`, and "current ROW" for the row of the
// grid's current cell.
constexpr const char* kGridCellsScript = R"PY(
pid, column = int(sys.argv[1]), int(sys.argv[2])


def order_grid(application):
    for node, role in walk(application):
        if role != pyatspi.ROLE_TABLE:
            continue
        try:
            if node.queryTable().nColumns == 7:
                return node
        except NotImplementedError:
            pass
    return None


for application in applications(pid):
    grid = order_grid(application)
    if grid is None:
        continue
    place = grid.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print("table", place.x, place.y, place.width, place.height)
    table = grid.queryTable()
    for row in range(table.nRows):
        cell = table.getAccessibleAt(row, column)
        box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print("cell", row, box.x, box.y, box.width, box.height)
    for row in range(table.nRows):
        if any(table.getAccessibleAt(row, c).getState().contains(pyatspi.STATE_FOCUSED)
               for c in range(table.nColumns)):
            print("current", row)
            break
    sys.exit(0)
sys.exit(1)
)PY";

// A variable's current value, or nothing when it is unset, so that Restore can tell an empty value
// from an unset variable.
std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Puts a variable back as Environment read it: set again, overwriting, when it had a value, and
// removed when it had none.
void Restore(const char* name, const std::optional<std::string>& value)
{
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

// Window ids from xdotool's output, one per line. Lines that don't start with a digit are skipped,
// and std::stoul reads the leading digits, so "41943042\n" gives 41943042.
std::vector<unsigned long> WindowIds(const std::string& output)
{
    std::vector<unsigned long> windows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            windows.push_back(std::stoul(line));
    }
    return windows;
}

// The line goes through /bin/sh, so callers quote any free text in `arguments` with ShellQuoted.
std::string Xdotool(const std::string& arguments)
{
    return RunShell("xdotool " + arguments);
}

}  // namespace

// Inside single quotes /bin/sh takes every character literally. A single quote in the text closes
// the quoting, is written escaped and reopens it, so it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string RunShell(const std::string& commandLine, int* exitCode)
{
    std::string output;
    // Standard error is dropped here, so only the command's standard output reaches the caller.
    FILE* pipe = ::popen((commandLine + " 2>/dev/null").c_str(), "r");
    // When the pipe cannot be opened, the output is empty and the exit code is -1.
    if (pipe == nullptr) {
        if (exitCode != nullptr) *exitCode = -1;
        return output;
    }
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    const int status = ::pclose(pipe);
    // pclose gives a wait status; a command ended by a signal reports -1 instead of an exit code.
    if (exitCode != nullptr) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string MissingDesktopTools()
{
    std::string missing;
    // `command -v` exits non-zero when the name is not found. Missing names are joined with ", ",
    // for example "xclip, at-spi2-core".
    for (const char* tool : {"xdotool", "xclip", "dbus-daemon"}) {
        int code = 0;
        RunShell(std::string("command -v ") + tool, &code);
        if (code != 0) missing += std::string(missing.empty() ? "" : ", ") + tool;
    }
    if (!fs::exists(kAccessibilityLauncher))
        missing += std::string(missing.empty() ? "" : ", ") + "at-spi2-core";
    int code = 0;
    // The Python module is checked by importing it with the same interpreter the accessibility
    // scripts use.
    RunShell(std::string(kAccessibilityPython) + " -c 'import pyatspi'", &code);
    if (code != 0) missing += std::string(missing.empty() ? "" : ", ") + "python3-pyatspi";
    return missing;
}

bool AccessibilityBus::Start(const TempFolder& folder)
{
    // The bus prints its address on its first output line.
    const fs::path busLog = folder / "session-bus.log";
    // --print-address=1 writes the bus address to descriptor 1, which ChildProcess sends to
    // busLog. --nofork keeps the daemon as the child process that Stop ends.
    if (!sessionBus_.Start("/usr/bin/dbus-daemon", {"--session", "--nofork", "--print-address=1"}, {},
                           busLog))
        return false;
    std::string address;
    // Matches a line starting with "unix:" at the start of the log or after a newline. The match
    // is taken only once that line's newline is written, so a half-written address is not used.
    const std::regex addressLine("(^|\\n)(unix:[^\\n]+)\\n");
    const bool listening = WaitUntil(
        [&] {
            std::ifstream in(busLog);
            std::ostringstream text;
            text << in.rdbuf();
            const std::string output = text.str();
            std::smatch match;
            if (!std::regex_search(output, match, addressLine)) return false;
            address = match[2];
            return true;
        },
        kStartTimeout);
    if (!listening) return false;

    // The earlier values are saved before being overwritten, and started_ is set with them. Stop
    // therefore restores what Start changed even when the launcher below fails.
    previousAddress_ = Environment("DBUS_SESSION_BUS_ADDRESS");
    previousAlwaysOn_ = Environment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    started_ = true;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    // The launcher starts after the environment is set, so it inherits the new bus address.
    return accessibilityLauncher_.Start(kAccessibilityLauncher, {"--launch-immediately"}, {},
                                        folder / "accessibility-bus.log");
}

void AccessibilityBus::Stop()
{
    // Both children are stopped even after a partial Start. The environment is restored only while
    // started_ is set, so a second Stop, such as the destructor's, changes nothing.
    accessibilityLauncher_.Stop();
    sessionBus_.Stop();
    if (!started_) return;
    started_ = false;
    Restore("DBUS_SESSION_BUS_ADDRESS", previousAddress_);
    Restore("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", previousAlwaysOn_);
}

std::optional<GridCells> ReadGridCells(pid_t pid, int column, const TempFolder& folder)
{
    const std::optional<std::string> output = RunAccessibilityScript(
        folder, "grid_cells.py", kGridCellsScript, {std::to_string(pid), std::to_string(column)});
    if (!output) return std::nullopt;
    GridCells grid;
    bool haveTable = false;
    std::istringstream lines(*output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        ScreenRect rect;
        if (kind == "table") {
            words >> rect.x >> rect.y >> rect.width >> rect.height;
            grid.table = rect;
            haveTable = true;
        } else if (kind == "cell") {
            size_t row = 0;
            words >> row >> rect.x >> rect.y >> rect.width >> rect.height;
            // Cell lines must come in row order from 0. A gap or a repeated row discards the whole
            // reading.
            if (row != grid.cells.size()) return std::nullopt;
            grid.cells.push_back(rect);
        } else if (kind == "current") {
            // A "current" line whose row does not parse leaves currentRow empty.
            int row = -1;
            if (words >> row) grid.currentRow = row;
        }
    }
    // Without a "table" line the grid was not found, so cells read without one are not returned.
    if (!haveTable) return std::nullopt;
    return grid;
}

void MouseClick(int x, int y, int button)
{
    // xdotool chains its commands: the pointer moves, then clicks `button` at that place.
    Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " + std::to_string(button));
}

void MovePointer(int x, int y)
{
    Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
}

void ClickAtPointer(int button)
{
    Xdotool("click " + std::to_string(button));
}

void MouseDoubleClick(int x, int y)
{
    // Two clicks of button 1, 80 ms apart, so they arrive as one double click.
    Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click --repeat 2 --delay 80 1");
}

void PressKeys(const std::vector<std::string>& keys)
{
    // Each key is a separate xdotool call with a 60 ms delay, made in order. Names are quoted so
    // the shell passes them unchanged.
    for (const std::string& key : keys) Xdotool("key --delay 60 " + ShellQuoted(key));
}

std::optional<std::string> ClipboardText()
{
    int code = 0;
    // A non-zero exit from xclip gives nothing rather than an empty text.
    const std::string text = RunShell("xclip -o -selection clipboard", &code);
    if (code != 0) return std::nullopt;
    return text;
}

std::vector<unsigned long> WindowsOfProcess(pid_t pid, const std::string& nameRegex)
{
    // With --all a window must match both the pid and the name, not either one; --onlyvisible
    // leaves out unmapped windows.
    return WindowIds(Xdotool("search --all --onlyvisible --pid " + std::to_string(pid) + " --name " +
                             ShellQuoted(nameRegex)));
}

std::vector<unsigned long> WindowsOfClass(const std::string& classRegex)
{
    return WindowIds(Xdotool("search --onlyvisible --class " + ShellQuoted(classRegex)));
}

std::string WindowName(unsigned long window)
{
    std::string name = Xdotool("getwindowname " + std::to_string(window));
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    return name;
}

std::optional<ScreenRect> WindowPlace(unsigned long window)
{
    // When ViewOf cannot read the window, this gives nothing too.
    const std::optional<WindowView> view = ViewOf(window);
    if (!view) return std::nullopt;
    return view->place;
}

}  // namespace e2e
