#include "im_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace market {
namespace {

Window CreateReceptionWindow(Display* display, const std::string& title)
{
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 80, 80, 420, 300, 1,
                                        BlackPixel(display, screen), WhitePixel(display, screen));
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
    std::vector<Window> windows;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        while (!pending_.empty()) {
            std::string title = pending_.front();
            pending_.pop_front();
            if (opened_.count(title) > 0) continue;
            windows.push_back(CreateReceptionWindow(display, title));
            opened_.insert(title);
        }
        changed_.notify_all();
        // Drain the events the window receives (exposure, configuration).
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        changed_.wait_for(lock, std::chrono::milliseconds(100));
    }
    for (Window window : windows) XDestroyWindow(display, window);
    XCloseDisplay(display);
}

}  // namespace market
