#include "shell/order_grid_column_widths.h"

#include <cstdint>
#include <optional>

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace {

const platform::Text kOrderGridKey = "Software\\Dorvan\\OrderGrid";
constexpr int kWidestColumn = 4096;
// A column narrower than this hides its texts: such a kept width is not
// given back, and the column starts with the program's own width.
constexpr int kNarrowestRestoredColumn = 20;

platform::Text ValueNameOf(int column)
{
    return "Column" + platform::FromInt(column) + "Width";
}

bool IsKeptColumn(int column)
{
    return column >= 0 && column < kGridColumnCount && column != kLogisticsNumberColumn;
}

bool IsUsableWidth(long long width)
{
    return width >= 1 && width <= kWidestColumn;
}

// The kept width of `column`, none when nothing is kept that shows the
// column's texts.
std::optional<int> KeptColumnWidth(int column)
{
    if (!IsKeptColumn(column)) return std::nullopt;
    const std::optional<std::uint32_t> kept =
        platform::RegistryReadDword(platform::RegistryHive::CurrentUser, kOrderGridKey, ValueNameOf(column));
    if (!kept || !IsUsableWidth(*kept) || *kept < kNarrowestRestoredColumn) return std::nullopt;
    return static_cast<int>(*kept);
}

}  // namespace

void KeepDraggedColumnWidth(int column, int width)
{
    if (!IsKeptColumn(column) || !IsUsableWidth(width)) return;
    platform::RegistryWriteDword(platform::RegistryHive::CurrentUser, kOrderGridKey, ValueNameOf(column),
                                 static_cast<std::uint32_t>(width));
}

void RestoreDraggedColumnWidths()
{
    if (高级表格1 == nullptr) return;
    for (int column = 0; column < kGridColumnCount; ++column) {
        if (const std::optional<int> width = KeptColumnWidth(column))
            高级表格1->SetColumnWidth(column, *width);
    }
}
