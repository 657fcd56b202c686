#include <array>

#include "common/program_values.h"
#include "shell/order_grid_column_widths.h"
#include "shell/set_up_order_grid_columns.h"
#include "shell/shell_texts.h"

void SetUpOrderGridColumns()
{
    if (高级表格1 == nullptr) return;
    const std::array<const platform::Text*, 7> titles = {
        &texts::kOrderNumberTitle, &texts::kBuyerTitle,  &texts::kLogisticsNumberTitle,
        &texts::kWaybillTitle,     &texts::kStatusTitle, &texts::kLatestTimeTitle,
        &texts::kLatestEventTitle,
    };
    // Column 2 keeps each row's logistics number out of sight.
    constexpr std::array<int, 7> widths = {140, 150, 0, 190, 60, 140, 480};

    for (int column = 0; column < 7; ++column) 高级表格1->SetCell(0, column, *titles[column]);
    for (int column = 0; column < 7; ++column) 高级表格1->SetColumnWidth(column, widths[column]);
    // Then the widths the seller chose in an earlier run.
    RestoreDraggedColumnWidths();
}
