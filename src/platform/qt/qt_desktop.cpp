// The Qt desktop's one instance and its install; the search for another
// program's top-level window, which on this desktop is an X11 search; the
// cookie store's catching up, which the cookie bridge does.
#include "platform/qt/qt_desktop.h"
#include "platform/qt/cookie_bridge.h"
#include "platform/qt/install_qt_platform.h"
#include "platform/qt/x11_find_window.h"

namespace platform::qt {

bool QtDesktop::TopLevelWindowExists(const Text& windowClass, const Text& title)
{
    return X11TopLevelWindowExists(Utf8FromGbk(windowClass), Utf8FromGbk(title));
}

void QtDesktop::SyncBrowserCookies()
{
    CatchUpWithPaneCookies();
}

void InstallQtPlatform()
{
    static QtDesktop desktop;
    platform::InstallDesktop(&desktop);
}

}  // namespace platform::qt
