/*
 * Builds the WM_PROTOCOLS client message that carries WM_DELETE_WINDOW and sends it to the
 * widget's native X window over a display connection opened and closed for this one call.
 */
#include "window_manager_close.h"

#include <QWidget>

// Last: Xlib defines macros (None, Bool, …) that clash with names above.
#include <X11/Xlib.h>

namespace gui_test {

bool SendWindowManagerClose(QWidget* window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(window->winId());
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    // The flush puts the queued event on the wire before the connection closes.
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

}  // namespace gui_test
