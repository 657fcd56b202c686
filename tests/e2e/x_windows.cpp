#include "x_windows.h"

// Xlib last: its macros (None, Bool, Status, …) must not reach the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

namespace {

// The error code of the last failed request (BadWindow for a window that
// has gone meanwhile); Xlib's own handler would end the test process. The
// tests ask from one thread.
int lastError = 0;

int NoteError(Display*, XErrorEvent* error)
{
    lastError = error->error_code;
    return 0;
}

// The test process's connection, opened on first use and kept; nullptr
// while the display cannot be reached.
Display* Connection()
{
    static Display* display = nullptr;
    if (display == nullptr) {
        display = XOpenDisplay(nullptr);
        if (display != nullptr) XSetErrorHandler(&NoteError);
    }
    return display;
}

// Runs `ask` on the connection: true when the display was reached, `ask`
// said it got its answer and no request of it failed.
template <typename Ask>
bool Asked(Ask ask)
{
    Display* display = Connection();
    if (display == nullptr) return false;
    lastError = 0;
    const bool answered = ask(display);
    return answered && lastError == 0;
}

::Window WindowOrRoot(Display* display, unsigned long window)
{
    return window != 0 ? window : DefaultRootWindow(display);
}

// The items of `window`'s 32-bit property `property` of type `type`.
std::vector<unsigned long> PropertyItems(unsigned long window, const char* property, Atom type)
{
    std::vector<unsigned long> items;
    const bool read = Asked([&](Display* display) {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, WindowOrRoot(display, window), XInternAtom(display, property, False),
                               0, 1024, False, type, &actualType, &format, &count, &left, &data) != Success)
            return false;
        if (data == nullptr) return true;
        // Xlib hands 32-bit items over as longs.
        if (actualType == type && format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
        return true;
    });
    return read ? items : std::vector<unsigned long>();
}

std::vector<unsigned long> ChildrenOf(Display* display, unsigned long window)
{
    std::vector<unsigned long> windows;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, WindowOrRoot(display, window), &root, &parent, &children, &count) == 0)
        return windows;
    if (children != nullptr) {
        windows.assign(children, children + count);
        XFree(children);
    }
    return windows;
}

void AddWindowsInside(Display* display, unsigned long window, std::vector<unsigned long>& windows)
{
    for (unsigned long child : ChildrenOf(display, window)) {
        windows.push_back(child);
        AddWindowsInside(display, child, windows);
    }
}

}  // namespace

bool DisplayReachable()
{
    return Connection() != nullptr;
}

unsigned long SelectionOwner(const std::string& selection)
{
    unsigned long owner = 0;
    const bool read = Asked([&](Display* display) {
        owner = XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False));
        return true;
    });
    return read ? owner : 0;
}

std::string SystemTraySelection()
{
    Display* display = Connection();
    return "_NET_SYSTEM_TRAY_S" + std::to_string(display != nullptr ? DefaultScreen(display) : 0);
}

unsigned long WindowNamedBy(unsigned long window, const std::string& property)
{
    const std::vector<unsigned long> items = PropertyItems(window, property.c_str(), XA_WINDOW);
    return items.empty() ? 0 : items.front();
}

std::optional<WindowView> ViewOf(unsigned long window)
{
    WindowView view;
    const bool read = Asked([&](Display* display) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, WindowOrRoot(display, window), &attributes) == 0) return false;
        // The outer corner, border included, as xwininfo's "Absolute upper-left".
        int x = 0;
        int y = 0;
        ::Window child = 0;
        if (XTranslateCoordinates(display, WindowOrRoot(display, window), attributes.root,
                                  -attributes.border_width, -attributes.border_width, &x, &y, &child) == 0)
            return false;
        view.viewable = attributes.map_state == IsViewable;
        view.overrideRedirect = attributes.override_redirect != 0;
        view.place = ScreenRect{x, y, attributes.width, attributes.height};
        return true;
    });
    if (!read) return std::nullopt;
    return view;
}

bool WindowViewable(unsigned long window)
{
    const std::optional<WindowView> view = ViewOf(window);
    return view.has_value() && view->viewable;
}

std::vector<unsigned long> TopLevelWindows()
{
    std::vector<unsigned long> windows;
    Asked([&](Display* display) {
        windows = ChildrenOf(display, 0);
        return true;
    });
    return windows;
}

std::vector<unsigned long> WindowsInside(unsigned long window)
{
    std::vector<unsigned long> windows;
    // A window that goes while the tree is read leaves its part out.
    Asked([&](Display* display) {
        AddWindowsInside(display, window, windows);
        return true;
    });
    return windows;
}

std::optional<pid_t> ProcessOfWindow(unsigned long window)
{
    const std::vector<unsigned long> items = PropertyItems(window, "_NET_WM_PID", XA_CARDINAL);
    if (items.empty()) return std::nullopt;
    return static_cast<pid_t>(items.front());
}

WindowClass ClassOfWindow(unsigned long window)
{
    WindowClass found;
    Asked([&](Display* display) {
        XClassHint hint{};
        if (XGetClassHint(display, window, &hint) == 0) return false;
        if (hint.res_name != nullptr) {
            found.instance = hint.res_name;
            XFree(hint.res_name);
        }
        if (hint.res_class != nullptr) {
            found.name = hint.res_class;
            XFree(hint.res_class);
        }
        return true;
    });
    return found;
}

bool WindowHasType(unsigned long window, const std::string& type)
{
    Atom wanted = 0;
    Asked([&](Display* display) {
        // An atom no client ever named is on no window.
        wanted = XInternAtom(display, type.c_str(), True);
        return true;
    });
    if (wanted == 0) return false;
    for (unsigned long item : PropertyItems(window, "_NET_WM_WINDOW_TYPE", XA_ATOM)) {
        if (item == wanted) return true;
    }
    return false;
}

unsigned long WindowUnderPointer()
{
    unsigned long innermost = 0;
    const bool read = Asked([&](Display* display) {
        ::Window current = DefaultRootWindow(display);
        while (true) {
            ::Window root = 0;
            ::Window child = 0;
            int rootX = 0;
            int rootY = 0;
            int x = 0;
            int y = 0;
            unsigned int buttons = 0;
            XQueryPointer(display, current, &root, &child, &rootX, &rootY, &x, &y, &buttons);
            if (child == 0) break;
            current = child;
        }
        innermost = current;
        return true;
    });
    return read ? innermost : 0;
}

bool SendCloseRequest(unsigned long window)
{
    return Asked([&](Display* display) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
        // The request is sent, and a BadWindow for it has come back, once
        // the server has answered a round trip.
        XSync(display, False);
        return sent;
    });
}

}  // namespace e2e
