#include "shell/set_up_order_grid_columns.h"

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "shell/order_grid_column_widths.h"

void SetUpOrderGridColumns()
{
    if (高级表格1 == nullptr) return;
    for (const GridColumnInfo& column : kGridColumns) {
        高级表格1->SetCell(0, column.column, *column.title);
        高级表格1->SetColumnWidth(column.column, column.width);
    }
    // Then the widths the seller chose in an earlier run.
    RestoreDraggedColumnWidths();
}
