#include "shell/query_ie_major_version.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace {
const platform::Text kInternetExplorerKey = "SOFTWARE\\Microsoft\\Internet Explorer";
constexpr int kLongestVersionText = 100;
}  // namespace

int QueryIeMajorVersion()
{
    // "9.11.9600.16428": the field between the first and the second dot.
    const platform::Text version = platform::RegistryReadText(
        platform::RegistryHive::LocalMachine, kInternetExplorerKey, "Version", kLongestVersionText);
    const int firstDot = platform::Find(version, ".");
    if (firstDot < 0) return 0;
    const int secondDot = platform::Find(version, ".", firstDot + 1);
    if (secondDot < 0) return 0;
    return platform::ToInt(platform::Middle(version, firstDot + 1, secondDot - (firstDot + 1)));
}
