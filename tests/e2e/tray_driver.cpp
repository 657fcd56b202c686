#include "tray_driver.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

// Xlib last: its macros (None, Bool, Status, …) must not reach the headers above.
#include <X11/Xlib.h>

namespace e2e {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSystemPython = "/usr/bin/python3";

// With a process id: prints "title T", then "text T" for each label and
// "button B" for each push button of the application's message box (a
// top-level window of role "alert"); with a button name as well, presses
// that button and prints "pressed". Exit code 1 when there is no box, 2
// when there is no such button. Line breaks inside texts are printed as "\n".
constexpr const char* kAlertScript = R"PY(
import sys
import pyatspi

pid = int(sys.argv[1])
wanted = sys.argv[2] if len(sys.argv) > 2 else None

def one_line(text):
    return (text or "").replace("\r", "").replace("\n", "\\n")

def walk(node, depth=0):
    if node is None or depth > 6:
        return
    yield node
    try:
        children = list(node)
    except Exception:
        return
    for child in children:
        yield from walk(child, depth + 1)

def role_of(node):
    try:
        return node.getRole()
    except Exception:
        return None

for application in pyatspi.Registry.getDesktop(0):
    try:
        if application is None or application.get_process_id() != pid:
            continue
    except Exception:
        continue
    for window in application:
        if role_of(window) != pyatspi.ROLE_ALERT:
            continue
        print("title", one_line(window.name))
        buttons = {}
        for node in walk(window):
            role = role_of(node)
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
        action = button.queryAction()
        index = 0
        for i in range(action.nActions):
            if action.getName(i).casefold() in ("press", "click"):
                index = i
                break
        action.doAction(index)
        print("pressed")
        sys.exit(0)
sys.exit(1)
)PY";

std::string Xdotool(const std::string& arguments)
{
    return RunShell("xdotool " + arguments);
}

// Window ids ("0x…") at the start of the lines of xwininfo's tree output.
std::vector<unsigned long> TreeWindowIds(const std::string& output)
{
    std::vector<unsigned long> windows;
    const std::regex line("^\\s*(0x[0-9a-fA-F]+) ");
    std::istringstream lines(output);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_search(text, match, line)) windows.push_back(std::stoul(match[1], nullptr, 16));
    }
    return windows;
}

std::string AlertScript(const TempFolder& folder)
{
    const fs::path script = folder / "alert_box.py";
    if (!fs::exists(script)) std::ofstream(script) << kAlertScript;
    return script.string();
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
    std::string missing;
    for (const char* tool : {"trayer", "xwininfo"}) {
        int code = 0;
        RunShell(std::string("command -v ") + tool, &code);
        if (code != 0) missing += std::string(missing.empty() ? "" : ", ") + tool;
    }
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (xlib == nullptr) {
        missing += std::string(missing.empty() ? "" : ", ") + "libx11-6";
    } else {
        ::dlclose(xlib);
    }
    return missing;
}

bool TrayHost::Start(const TempFolder& folder)
{
    std::string trayer = RunShell("command -v trayer");
    while (!trayer.empty() && (trayer.back() == '\n' || trayer.back() == '\r')) trayer.pop_back();
    if (trayer.empty()) return false;
    // The X server resets when its last client leaves and refuses
    // connections meanwhile: a trayer that could not open the display ends
    // at once and is started again.
    const auto deadline = Clock::now() + kStartTimeout;
    while (Clock::now() < deadline) {
        process_.Stop();
        if (!process_.Start(trayer,
                            {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
                             "--SetDockType", "true"},
                            {{"NO_AT_BRIDGE", "1"}}, folder / "trayer.log"))
            return false;
        bool ended = false;
        const bool docked = WaitUntil(
            [&] {
                ended = !process_.Running();
                return ended || Panel() != 0;
            },
            deadline - Clock::now());
        if (docked && !ended) return true;
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

unsigned long TrayHost::Panel() const
{
    // trayer's panel is a top-level window of class "trayer", instance "panel".
    const std::regex panel("^\\s*(0x[0-9a-fA-F]+) .*\\(\"panel\" \"trayer\"\\)");
    std::istringstream lines(RunShell("xwininfo -root -children"));
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_search(text, match, panel)) return std::stoul(match[1], nullptr, 16);
    }
    return 0;
}

std::optional<unsigned long> TrayIconWindow(pid_t pid)
{
    const std::regex panelLine("^\\s*(0x[0-9a-fA-F]+) .*\\(\"panel\" \"trayer\"\\)");
    std::set<unsigned long> own;
    {
        std::istringstream lines(Xdotool("search --pid " + std::to_string(pid)));
        for (std::string text; std::getline(lines, text);) {
            if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])))
                own.insert(std::stoul(text));
        }
    }
    if (own.empty()) return std::nullopt;
    std::istringstream lines(RunShell("xwininfo -root -children"));
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (!std::regex_search(text, match, panelLine)) continue;
        const std::string tree = RunShell("xwininfo -tree -id " + std::string(match[1]));
        for (unsigned long window : TreeWindowIds(tree)) {
            if (own.count(window) != 0 && WindowViewable(window)) return window;
        }
    }
    return std::nullopt;
}

bool WindowViewable(unsigned long window)
{
    return RunShell("xwininfo -id " + std::to_string(window)).find("Map State: IsViewable") !=
           std::string::npos;
}

bool SendCloseRequest(unsigned long window)
{
    // Xlib is loaded here rather than linked: the program links it through Qt,
    // the tests need it for this one message.
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (xlib == nullptr) return false;
    using OpenDisplay = Display* (*)(const char*);
    using InternAtom = Atom (*)(Display*, const char*, int);
    using SendEvent = int (*)(Display*, Window, int, long, XEvent*);
    using Flush = int (*)(Display*);
    using CloseDisplay = int (*)(Display*);
    const auto openDisplay = reinterpret_cast<OpenDisplay>(::dlsym(xlib, "XOpenDisplay"));
    const auto internAtom = reinterpret_cast<InternAtom>(::dlsym(xlib, "XInternAtom"));
    const auto sendEvent = reinterpret_cast<SendEvent>(::dlsym(xlib, "XSendEvent"));
    const auto flush = reinterpret_cast<Flush>(::dlsym(xlib, "XFlush"));
    const auto closeDisplay = reinterpret_cast<CloseDisplay>(::dlsym(xlib, "XCloseDisplay"));
    bool sent = false;
    if (openDisplay != nullptr && internAtom != nullptr && sendEvent != nullptr && flush != nullptr &&
        closeDisplay != nullptr) {
        if (Display* display = openDisplay(nullptr)) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = internAtom(display, "WM_PROTOCOLS", 0);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(internAtom(display, "WM_DELETE_WINDOW", 0));
            event.xclient.data.l[1] = CurrentTime;
            sent = sendEvent(display, window, 0, NoEventMask, &event) != 0;
            flush(display);
            closeDisplay(display);
        }
    }
    ::dlclose(xlib);
    return sent;
}

std::optional<AlertBox> ReadAlert(pid_t pid, const TempFolder& folder)
{
    int code = 0;
    const std::string output = RunShell(
        std::string(kSystemPython) + " " + ShellQuoted(AlertScript(folder)) + " " + std::to_string(pid),
        &code);
    if (code != 0) return std::nullopt;
    AlertBox box;
    std::istringstream lines(output);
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
    int code = 0;
    const std::string output = RunShell(std::string(kSystemPython) + " " + ShellQuoted(AlertScript(folder)) +
                                            " " + std::to_string(pid) + " " + ShellQuoted(button),
                                        &code);
    return code == 0 && output.find("pressed") != std::string::npos;
}

}  // namespace e2e
