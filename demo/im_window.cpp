#include "im_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <map>

namespace market {
namespace {

// `deleteWindow` is WM_DELETE_WINDOW: the window takes part in the window
// manager's close protocol, so that its close box asks (a client message)
// instead of cutting this program's connection to the X server.
Window CreateReceptionWindow(Display* display, const std::string& title, Atom deleteWindow)
{
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 80, 80, 420, 300, 1,
                                        BlackPixel(display, screen), WhitePixel(display, screen));
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XClassHint hint;
    std::string className = "StandardFrame";
    hint.res_name = className.data();
    hint.res_class = className.data();
    XSetClassHint(display, window, &hint);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    const int length = static_cast<int>(title.size());
    XChangeProperty(display, window, XA_WM_NAME, utf8, 8, PropModeReplace, bytes, length);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    bytes, length);
    XMapWindow(display, window);
    XFlush(display);
    return window;
}

}  // namespace

std::string ReceptionWindowTitle(const platform::Text& sellerNick)
{
    return platform::Utf8FromGbk(sellerNick) + " - 接待中心";
}

ImReceptionWindows::~ImReceptionWindows()
{
    CloseAll();
}

bool ImReceptionWindows::Open(const std::string& titleUtf8)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
    std::unique_lock<std::mutex> lock(mutex_);
    if (displayFailed_) return false;
    if (opened_.count(titleUtf8) > 0) return true;
    if (!started_) {
        started_ = true;
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    pending_.push_back(titleUtf8);
    changed_.notify_all();
    changed_.wait(lock, [&] { return displayFailed_ || opened_.count(titleUtf8) > 0 || stop_; });
    return opened_.count(titleUtf8) > 0;
}

void ImReceptionWindows::CloseAll()
{
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stop_ = true;
        changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> guard(mutex_);
    started_ = false;
    opened_.clear();
    pending_.clear();
}

void ImReceptionWindows::Run()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::lock_guard<std::mutex> guard(mutex_);
        displayFailed_ = true;
        changed_.notify_all();
        return;
    }
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    std::map<Window, std::string> windows;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        while (!pending_.empty()) {
            std::string title = pending_.front();
            pending_.pop_front();
            if (opened_.count(title) > 0) continue;
            windows[CreateReceptionWindow(display, title, deleteWindow)] = title;
            opened_.insert(title);
        }
        changed_.notify_all();
        // Drain the events the windows receive (exposure, configuration); a
        // close request closes its window, which a later contact opens again.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != protocols ||
                static_cast<Atom>(event.xclient.data.l[0]) != deleteWindow)
                continue;
            const auto closed = windows.find(event.xclient.window);
            if (closed == windows.end()) continue;
            XDestroyWindow(display, closed->first);
            XFlush(display);
            opened_.erase(closed->second);
            windows.erase(closed);
        }
        changed_.wait_for(lock, std::chrono::milliseconds(100));
    }
    for (const auto& [window, title] : windows) XDestroyWindow(display, window);
    XCloseDisplay(display);
}

}  // namespace market
