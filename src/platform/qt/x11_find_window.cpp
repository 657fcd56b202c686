#include "platform/qt/x11_find_window.h"

#include <mutex>
#include <vector>

// Last: the X headers define macros (Success, None, Bool) that other headers
// use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::qt {
namespace {

// Windows of other programs may vanish at any moment of the walk; the errors
// that requests on them raise are ignored instead of ending the process.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The error handler is process-wide: one walk at a time swaps it.
std::mutex& HandlerMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool ClassIs(Display* display, Window window, const std::string& windowClass)
{
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0) return false;
    const bool matches = hint.res_class != nullptr && windowClass == hint.res_class;
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return matches;
}

// What one walk looks for, with the atoms it needs.
struct Search {
    Display* display;
    Atom netWmName;
    Atom utf8String;
    const std::string& windowClass;
    const std::string& utf8Title;
};

// _NET_WM_NAME as UTF-8, when the window has one of type UTF8_STRING.
bool NetWmName(const Search& search, Window window, std::string& title)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(search.display, window, search.netWmName, 0, 65536, False,
                                          search.utf8String, &type, &format, &items, &after, &value);
    bool found = false;
    if (status == Success && value != nullptr && type == search.utf8String && format == 8) {
        title.assign(reinterpret_cast<const char*>(value), items);
        found = true;
    }
    if (value != nullptr) XFree(value);
    return found;
}

// WM_NAME decoded by its own type (STRING, COMPOUND_TEXT, UTF8_STRING…) to UTF-8.
bool WmName(Display* display, Window window, std::string& title)
{
    XTextProperty property{};
    if (XGetTextProperty(display, window, &property, XA_WM_NAME) == 0) return false;
    bool found = false;
    if (property.value != nullptr) {
        char** list = nullptr;
        int count = 0;
        const int status = Xutf8TextPropertyToTextList(display, &property, &list, &count);
        if (status >= Success && list != nullptr) {
            title.clear();
            for (int i = 0; i < count; ++i) {
                if (list[i] != nullptr) title += list[i];
            }
            found = true;
        }
        if (list != nullptr) XFreeStringList(list);
        XFree(property.value);
    }
    return found;
}

bool Matches(const Search& search, Window window)
{
    if (!ClassIs(search.display, window, search.windowClass)) return false;
    std::string title;
    if (NetWmName(search, window, title)) return title == search.utf8Title;
    if (WmName(search.display, window, title)) return title == search.utf8Title;
    return false;
}

// Walks the tree below `start` without recursion (the tree's depth is not
// ours to trust) and stops at the first matching window.
bool FindBelow(const Search& search, Window start)
{
    std::vector<Window> pending{start};
    while (!pending.empty()) {
        const Window window = pending.back();
        pending.pop_back();
        if (window != start && Matches(search, window)) return true;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(search.display, window, &root, &parent, &children, &count) != 0 &&
            children != nullptr) {
            // Topmost first, as the stacking order lists them last.
            for (unsigned int i = 0; i < count; ++i) pending.push_back(children[i]);
        }
        if (children != nullptr) XFree(children);
    }
    return false;
}

}  // namespace

bool X11TopLevelWindowExists(const std::string& windowClass, const std::string& utf8Title)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    bool found = false;
    {
        std::lock_guard<std::mutex> guard(HandlerMutex());
        XErrorHandler previous = XSetErrorHandler(IgnoreXError);
        const Search search{display, XInternAtom(display, "_NET_WM_NAME", False),
                            XInternAtom(display, "UTF8_STRING", False), windowClass, utf8Title};
        found = FindBelow(search, DefaultRootWindow(display));
        // Errors of the walk still on their way arrive before the handler goes back.
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    XCloseDisplay(display);
    return found;
}

}  // namespace platform::qt
