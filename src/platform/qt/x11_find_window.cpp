#include "platform/qt/x11_find_window.h"

#include <QChar>

#include <cstddef>
#include <mutex>
#include <string>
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

// One character of UTF-8 text at `at`: its code point and length, or, for a
// byte that does not start a well-formed character (a stray byte, a cut or
// overlong sequence, a surrogate), that byte alone as `raw`.
struct Character {
    char32_t code = 0;
    std::size_t length = 1;
    bool raw = false;
};

Character CharacterAt(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const Character raw{lead, 1, true};
    if (lead < 0x80) return {lead, 1, false};
    // The sequence's length, the lead byte's share of the code point, and
    // the least code point that needs that many bytes.
    struct Form {
        unsigned char mask;
        unsigned char lead;
        std::size_t length;
        char32_t least;
    };
    static constexpr Form kForms[] = {
        {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    for (const Form& form : kForms) {
        if ((lead & form.mask) != form.lead) continue;
        if (text.size() - at < form.length) return raw;
        char32_t code = lead & static_cast<unsigned char>(~form.mask);
        for (std::size_t i = 1; i < form.length; ++i) {
            if ((byte(at + i) & 0xC0) != 0x80) return raw;
            code = (code << 6) | (byte(at + i) & 0x3F);
        }
        if (code < form.least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return raw;
        return {code, form.length, false};
    }
    return raw;
}

// Equal without regard to letter case, as Windows compares window classes
// and titles: character by character, each in its upper case (any script's
// letters, the full-width ones included). Bytes that are no UTF-8 character
// must be the same bytes, so two different broken titles never match.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const Character x = CharacterAt(a, i);
        const Character y = CharacterAt(b, j);
        if (x.raw != y.raw) return false;
        if (x.raw ? x.code != y.code : QChar::toUpper(x.code) != QChar::toUpper(y.code)) return false;
        i += x.length;
        j += y.length;
    }
    return i == a.size() && j == b.size();
}

bool ClassIs(Display* display, Window window, const std::string& windowClass)
{
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0) return false;
    const bool matches = hint.res_class != nullptr && SameIgnoringCase(windowClass, hint.res_class);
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
    if (NetWmName(search, window, title)) return SameIgnoringCase(title, search.utf8Title);
    if (WmName(search.display, window, title)) return SameIgnoringCase(title, search.utf8Title);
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
