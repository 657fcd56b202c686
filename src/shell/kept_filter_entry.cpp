#include "shell/kept_filter_entry.h"

#include <cstdint>
#include <optional>

#include "common/status_filter.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace {

const platform::Text kMainWindowKey = "Software\\Dorvan\\MainWindow";
const platform::Text kFilterValue = "Filter";

}  // namespace

int KeptFilterEntry()
{
    const std::optional<std::uint32_t> kept =
        platform::RegistryReadDword(platform::RegistryHive::CurrentUser, kMainWindowKey, kFilterValue);
    if (!kept || *kept >= static_cast<std::uint32_t>(kFilterEntryCount)) return kFilterAll;
    return static_cast<int>(*kept);
}

void KeepFilterEntry(int code)
{
    if (!IsFilterEntry(code)) return;
    platform::RegistryWriteDword(platform::RegistryHive::CurrentUser, kMainWindowKey, kFilterValue,
                                 static_cast<std::uint32_t>(code));
}
