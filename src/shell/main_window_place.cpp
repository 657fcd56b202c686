#include "shell/main_window_place.h"

#include <algorithm>
#include <cstdint>

#include "platform/registry.h"
#include "platform/text.h"

namespace {

const platform::Text kMainWindowKey = "Software\\Dorvan\\MainWindow";
constexpr int kLargestSide = 16384;

std::optional<int> ReadInt(const char* valueName)
{
    const std::optional<std::uint32_t> kept =
        platform::RegistryReadDword(platform::RegistryHive::CurrentUser, kMainWindowKey, valueName);
    if (!kept) return std::nullopt;
    return static_cast<std::int32_t>(*kept);
}

void WriteInt(const char* valueName, int value)
{
    platform::RegistryWriteDword(platform::RegistryHive::CurrentUser, kMainWindowKey, valueName,
                                 static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
}

bool IsUsableSide(int side)
{
    return side >= 1 && side <= kLargestSide;
}

// `start` moved the least way that puts [start, start + length) inside
// [areaStart, areaStart + areaLength); a length larger than the area starts
// with it.
int MoveInside(int start, int length, int areaStart, int areaLength)
{
    if (start + length > areaStart + areaLength) start = areaStart + areaLength - length;
    return std::max(start, areaStart);
}

}  // namespace

WindowRect MinimumSizeIn(const WindowRect& area)
{
    return {0, 0, std::min(kMainWindowMinimumWidth, area.width),
            std::min(kMainWindowMinimumHeight, area.height)};
}

WindowRect FitInArea(const WindowRect& wanted, const WindowRect& area)
{
    if (area.width <= 0 || area.height <= 0) return wanted;
    const WindowRect smallest = MinimumSizeIn(area);
    WindowRect fitted = wanted;
    fitted.width = std::clamp(wanted.width, smallest.width, area.width);
    fitted.height = std::clamp(wanted.height, smallest.height, area.height);
    fitted.left = MoveInside(wanted.left, fitted.width, area.left, area.width);
    fitted.top = MoveInside(wanted.top, fitted.height, area.top, area.height);
    return fitted;
}

WindowRect DefaultPlaceIn(const WindowRect& area)
{
    const WindowRect centred{area.left + (area.width - kMainWindowWidth) / 2,
                             area.top + (area.height - kMainWindowHeight) / 2, kMainWindowWidth,
                             kMainWindowHeight};
    return FitInArea(centred, area);
}

std::optional<MainWindowPlace> KeptMainWindowPlace()
{
    const std::optional<int> left = ReadInt("Left");
    const std::optional<int> top = ReadInt("Top");
    const std::optional<int> width = ReadInt("Width");
    const std::optional<int> height = ReadInt("Height");
    if (!left || !top || !width || !height || !IsUsableSide(*width) || !IsUsableSide(*height))
        return std::nullopt;
    const std::optional<int> maximised = ReadInt("Maximised");
    return MainWindowPlace{{*left, *top, *width, *height}, maximised.value_or(0) != 0};
}

void KeepMainWindowPlace(const MainWindowPlace& place)
{
    WriteInt("Left", place.normal.left);
    WriteInt("Top", place.normal.top);
    WriteInt("Width", place.normal.width);
    WriteInt("Height", place.normal.height);
    WriteInt("Maximised", place.maximised ? 1 : 0);
}
