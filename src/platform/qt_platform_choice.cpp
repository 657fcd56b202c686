/*
 * Reads the display variables from the process environment and picks Qt's plug-ins from them.
 * CurrentDisplayEnvironment gathers the values, and ChooseQtPlatform decides from the values it is
 * handed alone, so any environment can be passed to it.
 */
#include "platform/qt_platform_choice.h"

#include <cstdlib>

namespace platform {
namespace {

std::string ValueOf(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment()
{
    try {
        return DisplayEnvironment{ValueOf("QT_QPA_PLATFORM"), ValueOf("WAYLAND_DISPLAY"),
                                  ValueOf("XDG_SESSION_TYPE"), ValueOf("DISPLAY")};
    } catch (...) {
        return DisplayEnvironment();
    }
}

std::string ChooseQtPlatform(const DisplayEnvironment& environment)
{
    if (!environment.qtPlatform.empty()) return std::string();
    const bool wayland = !environment.waylandDisplay.empty() || environment.sessionType == "wayland";
    // A session of type "wayland" with DISPLAY empty gets empty here, and Qt then picks Wayland
    // itself.
    if (!wayland || environment.x11Display.empty()) return std::string();
    try {
        return "xcb;wayland";
    } catch (...) {
        return std::string();
    }
}

}  // namespace platform
