#include "tray_driver.h"

#include <sstream>

#include "accessibility_tree.h"

namespace e2e {

namespace {

// With a process id: prints "title T", then "text T" for each label and
// "button B" for each push button of the application's message box (a
// top-level window of role "alert"); with a button name as well, presses
// that button and prints "pressed". Exit code 1 when there is no box, 2
// when there is no such button. Line breaks inside texts are printed as "\n".
constexpr const char* kAlertScript = R"PY(
pid = int(sys.argv[1])
wanted = sys.argv[2] if len(sys.argv) > 2 else None


def one_line(text):
    return (text or "").replace("\r", "").replace("\n", "\\n")


def press(button):
    action = button.queryAction()
    index = 0
    for i in range(action.nActions):
        if action.getName(i).casefold() in ("press", "click"):
            index = i
            break
    action.doAction(index)


for application in applications(pid):
    for window, role in walk(application, depth=1):
        if role != pyatspi.ROLE_ALERT:
            continue
        print("title", one_line(window.name))
        buttons = {}
        for node, role in walk(window):
            if role == pyatspi.ROLE_LABEL and node.name:
                print("text", one_line(node.name))
            elif role == pyatspi.ROLE_PUSH_BUTTON:
                name = (node.name or "").replace("&", "")
                print("button", one_line(name))
                buttons[name.casefold()] = node
        if wanted is None:
            sys.exit(0)
        button = buttons.get(wanted.replace("&", "").casefold())
        if button is None:
            sys.exit(2)
        press(button)
        print("pressed")
        sys.exit(0)
sys.exit(1)
)PY";

std::string CommandPath(const std::string& tool)
{
    std::string path = RunShell("command -v " + tool);
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    return path;
}

unsigned long TrayOwner()
{
    return SelectionOwner(SystemTraySelection());
}

// trayer's panel is a top-level window of class "trayer", instance "panel".
unsigned long TrayPanel()
{
    for (unsigned long window : TopLevelWindows()) {
        const WindowClass windowClass = ClassOfWindow(window);
        if (windowClass.instance == "panel" && windowClass.name == "trayer") return window;
    }
    return 0;
}

// The program's icon as it is now, together with the panel's place; nothing
// while it is not in the panel, not shown, or not inside the panel's place
// and the screen's. trayer places a new icon in steps (the icon reparented
// into the panel and mapped, the panel grown, then moved left to stay at
// the screen's right edge): a place read in between is off the icon's
// final place.
struct IconInPanel {
    TrayIcon icon;
    ScreenRect panel;
    bool operator==(const IconInPanel& other) const
    {
        return icon.window == other.icon.window && icon.place == other.icon.place && panel == other.panel;
    }
};

std::optional<IconInPanel> ReadIconInPanel(pid_t pid)
{
    const unsigned long panel = TrayPanel();
    const std::optional<WindowView> panelView = panel != 0 ? ViewOf(panel) : std::nullopt;
    const std::optional<WindowView> screen = ViewOf(0);
    if (!panelView || !panelView->viewable || !screen || !screen->place.Contains(panelView->place))
        return std::nullopt;
    for (unsigned long window : WindowsInside(panel)) {
        if (ProcessOfWindow(window) != pid) continue;
        const std::optional<WindowView> view = ViewOf(window);
        if (!view || !view->viewable || view->place.width <= 0 || !panelView->place.Contains(view->place))
            return std::nullopt;
        return IconInPanel{{window, view->place}, panelView->place};
    }
    return std::nullopt;
}

std::string Hex(unsigned long number)
{
    std::ostringstream text;
    text << "0x" << std::hex << number;
    return text.str();
}

// A window for a failure message: its id, class and process.
std::string Described(unsigned long window)
{
    if (window == 0) return "no window";
    const WindowClass windowClass = ClassOfWindow(window);
    const std::optional<pid_t> process = ProcessOfWindow(window);
    return "window " + Hex(window) + " (class \"" + windowClass.instance + "\" \"" + windowClass.name +
           "\", process " + (process ? std::to_string(*process) : std::string("unknown")) + ")";
}

}  // namespace

std::string MissingDesktopAndTrayTools()
{
    std::string missing = MissingDesktopTools();
    const std::string missingTray = MissingTrayTools();
    if (!missingTray.empty()) missing += (missing.empty() ? "" : ", ") + missingTray;
    return missing;
}

std::string MissingTrayTools()
{
    return CommandPath("trayer").empty() ? "trayer" : "";
}

bool TrayHost::Start(const TempFolder& folder)
{
    const std::string trayer = CommandPath("trayer");
    if (trayer.empty() || !DisplayReachable() || TrayOwner() != 0) return false;
    if (!process_.Start(trayer,
                        {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
                         "--SetDockType", "true"},
                        {{"NO_AT_BRIDGE", "1"}}, folder / "trayer.log"))
        return false;
    const bool settled = WaitUntil(
        [&] { return !process_.Running() || (TrayOwner() != 0 && TrayPanel() != 0); }, kStartTimeout);
    return settled && process_.Running();
}

void TrayHost::Stop()
{
    const bool wasRunning = process_.Running();
    process_.Stop();
    if (wasRunning) WaitUntil([] { return TrayOwner() == 0; }, kStartTimeout);
}

std::optional<TrayIcon> WaitForTrayIcon(pid_t pid, Clock::duration timeout)
{
    std::optional<IconInPanel> previous;
    std::optional<TrayIcon> placed;
    WaitUntil(
        [&] {
            const std::optional<IconInPanel> now = ReadIconInPanel(pid);
            if (now && previous && *now == *previous) placed = now->icon;
            previous = now;
            return placed.has_value();
        },
        timeout);
    return placed;
}

testing::AssertionResult ClickTrayIcon(pid_t pid, int button)
{
    const std::optional<TrayIcon> icon = WaitForTrayIcon(pid, kStartTimeout);
    if (!icon) {
        return testing::AssertionFailure() << "the program's icon was not placed in the notification area";
    }
    MovePointer(icon->place.CentreX(), icon->place.CentreY());
    unsigned long under = 0;
    const bool overIcon = WaitUntil(
        [&] {
            under = WindowUnderPointer();
            return under == icon->window;
        },
        kStartTimeout);
    if (!overIcon) {
        return testing::AssertionFailure()
               << "the pointer at the centre of the icon " << Hex(icon->window) << " (" << icon->place.x
               << "," << icon->place.y << " " << icon->place.width << "x" << icon->place.height
               << ") is over " << Described(under);
    }
    ClickAtPointer(button);
    return testing::AssertionSuccess();
}

bool ShowsPopupMenu(pid_t pid)
{
    for (unsigned long window : TopLevelWindows()) {
        if (ProcessOfWindow(window) != pid) continue;
        const std::optional<WindowView> view = ViewOf(window);
        if (view && view->viewable && view->overrideRedirect &&
            !WindowHasType(window, "_NET_WM_WINDOW_TYPE_TOOLTIP"))
            return true;
    }
    return false;
}

testing::AssertionResult OpenTrayMenu(pid_t pid)
{
    // A menu still open from before would pass for the one this opens.
    if (!WaitUntil([&] { return !ShowsPopupMenu(pid); }, kStartTimeout))
        return testing::AssertionFailure() << "a menu of the program stays open";
    testing::AssertionResult clicked = ClickTrayIcon(pid, 3);
    if (!clicked) return clicked;
    if (!WaitUntil([&] { return ShowsPopupMenu(pid); }, kStartTimeout)) {
        return testing::AssertionFailure()
               << "the tray menu did not open; the pointer is over " << Described(WindowUnderPointer());
    }
    return testing::AssertionSuccess();
}

std::optional<AlertBox> ReadAlert(pid_t pid, const TempFolder& folder)
{
    const std::optional<std::string> output =
        RunAccessibilityScript(folder, "alert_box.py", kAlertScript, {std::to_string(pid)});
    if (!output) return std::nullopt;
    AlertBox box;
    std::istringstream lines(*output);
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        const std::string kind = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (kind == "title") box.title = value;
        if (kind == "text") box.texts.push_back(value);
        if (kind == "button") box.buttons.push_back(value);
    }
    return box;
}

bool PressAlertButton(pid_t pid, const std::string& button, const TempFolder& folder)
{
    const std::optional<std::string> output =
        RunAccessibilityScript(folder, "alert_box.py", kAlertScript, {std::to_string(pid), button});
    return output && output->find("pressed") != std::string::npos;
}

}  // namespace e2e
