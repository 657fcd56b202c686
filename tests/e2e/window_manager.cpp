#include "window_manager.h"

#include <cctype>

#include "desktop_driver.h"
#include "x_windows.h"

namespace e2e {

namespace {

// A window manager that runs names a window of its own in the root window's
// _NET_SUPPORTING_WM_CHECK, and that window names itself the same way; a
// name left behind by one that ended names a window that is gone.
bool WindowManagerRuns()
{
    const unsigned long check = WindowNamedBy(0, "_NET_SUPPORTING_WM_CHECK");
    return check != 0 && WindowNamedBy(check, "_NET_SUPPORTING_WM_CHECK") == check;
}

}  // namespace

std::string MissingWindowManagerTools()
{
    std::string missing;
    for (const char* tool : {"openbox", "xprop"}) {
        int code = 0;
        RunShell(std::string("command -v ") + tool, &code);
        if (code != 0) missing += std::string(missing.empty() ? "" : ", ") + tool;
    }
    return missing;
}

bool WindowManager::Start(const TempFolder& folder)
{
    std::string openbox = RunShell("command -v openbox");
    while (!openbox.empty() && (openbox.back() == '\n' || openbox.back() == '\r')) openbox.pop_back();
    if (openbox.empty() || !DisplayReachable() || WindowManagerRuns()) return false;
    if (!process_.Start(openbox, {"--sm-disable"}, {{"NO_AT_BRIDGE", "1"}}, folder / "openbox.log"))
        return false;
    const bool settled = WaitUntil([&] { return !process_.Running() || WindowManagerRuns(); }, kStartTimeout);
    return settled && process_.Running();
}

unsigned long FocusedWindow()
{
    const std::string output = RunShell("xdotool getwindowfocus");
    return output.empty() || !std::isdigit(static_cast<unsigned char>(output[0])) ? 0 : std::stoul(output);
}

bool AsksForAttention(unsigned long window)
{
    const std::string output = RunShell("xprop -id " + std::to_string(window) + " WM_HINTS _NET_WM_STATE");
    return output.find("urgency hint bit is set") != std::string::npos ||
           output.find("_NET_WM_STATE_DEMANDS_ATTENTION") != std::string::npos;
}

}  // namespace e2e
