#include "window_manager.h"

#include <cctype>

#include "desktop_driver.h"

namespace e2e {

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
    if (openbox.empty()) return false;
    if (!process_.Start(openbox, {"--sm-disable"}, {{"NO_AT_BRIDGE", "1"}}, folder / "openbox.log"))
        return false;
    // A window manager names itself on the root window once it runs.
    return WaitUntil(
        [&] {
            return process_.Running() &&
                   RunShell("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
        },
        kStartTimeout);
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
