#include <cstdint>

#include "platform/program_dir.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/visual_style.h"
#include "shell/on_main_window_created.h"
#include "shell/query_ie_major_version.h"
#include "shell/set_up_order_grid_columns.h"

namespace {

// Feature-control keys of the embedded browser; the program's file name is
// appended to each and becomes the value name.
// Nothing on this platform reads these values back; they are written for the record, as the program always has.
const platform::Text kGpuRenderingKey =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_GPU_RENDERING\\";
const platform::Text kBrowserEmulationKey =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION\\";

constexpr std::uint32_t kGpuRenderingOn = 1;
constexpr std::uint32_t kEmulateIe10OrLater = 10000;
constexpr std::uint32_t kEmulateIe9 = 9999;
constexpr std::uint32_t kEmulateIe8 = 8888;

// Writes a REG_DWORD under the current user; the part of `path` after its
// last backslash is the value name, the part before it the key. A failed
// write changes nothing and is not reported.
void WriteCurrentUserDword(const platform::Text& path, std::uint32_t data)
{
    const int lastBackslash = platform::FindLast(path, "\\");
    if (lastBackslash < 0) return;
    const platform::Text key = platform::Left(path, lastBackslash - 1);
    const platform::Text valueName =
        platform::Middle(path, lastBackslash + 1, static_cast<int>(path.size()) - lastBackslash);
    platform::RegistryWriteDword(platform::RegistryHive::CurrentUser, key, valueName, data);
}

}  // namespace

void OnMainWindowCreated()
{
    const platform::Text programFileName = platform::ProgramFileName();
    WriteCurrentUserDword(kGpuRenderingKey + programFileName, kGpuRenderingOn);

    const int ieVersion = QueryIeMajorVersion();
    if (ieVersion >= 10) {
        WriteCurrentUserDword(kBrowserEmulationKey + programFileName, kEmulateIe10OrLater);
    } else if (ieVersion == 9) {
        WriteCurrentUserDword(kBrowserEmulationKey + programFileName, kEmulateIe9);
    } else if (ieVersion == 8) {
        WriteCurrentUserDword(kBrowserEmulationKey + programFileName, kEmulateIe8);
    }

    platform::SwitchOnVisualStyle(1);
    SetUpOrderGridColumns();
}
