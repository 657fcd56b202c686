#include "platform/visual_style.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<void (*)(int)> installedSwitch{nullptr};
}  // namespace

void SwitchOnVisualStyle(int style)
{
    if (void (*styleSwitch)(int) = installedSwitch.load()) {
        try {
            styleSwitch(style);
        } catch (...) {
        }
    }
}

void SetVisualStyleSwitch(void (*styleSwitch)(int style)) { installedSwitch.store(styleSwitch); }

}  // namespace platform
