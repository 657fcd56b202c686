#pragma once
// Looks for a top-level window of another program on the X display, by its
// window class and title (what FindWindow does on other window systems).
#include <string>

namespace platform::qt {

// True when a window of the display named by DISPLAY has the class
// `windowClass` (the res_class of WM_CLASS) and the title `utf8Title`
// (_NET_WM_NAME, else WM_NAME decoded to UTF-8), both compared whole and
// without regard to letter case: a window titled "shopa - 接待中心" is found
// for "ShopA - 接待中心". Bytes that are no UTF-8 must be the same bytes.
// Windows at every depth of the tree count, since a window manager
// reparents client windows into its frames. No display, or any X error on
// the way, gives false for the windows concerned; never throws.
bool X11TopLevelWindowExists(const std::string& windowClass, const std::string& utf8Title);

}  // namespace platform::qt
