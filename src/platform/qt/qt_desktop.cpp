// The Qt desktop's one instance and its install; the search for another
// program's top-level window, which on this desktop is an X11 search.
#include "platform/qt/qt_desktop.h"
#include "platform/qt/install_qt_platform.h"
#include "platform/qt/x11_find_window.h"

namespace platform::qt {

bool QtDesktop::TopLevelWindowExists(const Text& windowClass, const Text& title)
{
    return X11TopLevelWindowExists(Utf8FromGbk(windowClass), Utf8FromGbk(title));
}

void InstallQtPlatform()
{
    static QtDesktop desktop;
    platform::InstallDesktop(&desktop);
}

}  // namespace platform::qt
