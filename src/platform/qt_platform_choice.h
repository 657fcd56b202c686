#pragma once
// Which of Qt's window-system plug-ins the program asks for, decided from
// the environment before the application object is made (nothing here needs
// a window system).
//
// On a Wayland desktop the program runs as an X11 client through XWayland
// whenever an X server is there: the search for the IM client's chat window
// sees X11 windows only, and the borderless window's dragging and resizing
// then behave as they do on an X11 desktop. Without an X server the choice
// stays with Qt (Wayland), and a plug-in named in QT_QPA_PLATFORM is always
// Qt's to take. None of the routines throws.
#include <string>

namespace platform {

// The variables the choice reads. An empty value counts as unset, as it
// does for Qt.
struct DisplayEnvironment {
    std::string qtPlatform;      // QT_QPA_PLATFORM
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string sessionType;     // XDG_SESSION_TYPE
    std::string x11Display;      // DISPLAY
};

// The values of this process's environment.
DisplayEnvironment CurrentDisplayEnvironment();

// The plug-ins to ask Qt for, as Qt's -platform switch takes them, or empty
// to leave the choice to Qt. A Wayland desktop (WAYLAND_DISPLAY set, or a
// session of type "wayland") with an X server (DISPLAY set) and no
// QT_QPA_PLATFORM gets "xcb;wayland": X11 first, Wayland should the X
// server not answer. Anything else gets empty.
std::string ChooseQtPlatform(const DisplayEnvironment& environment);

}  // namespace platform
