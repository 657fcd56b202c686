#include "common/row_of_notice.h"

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "common/show_main_window.h"

void ShowRowOfNotice(platform::RowId rowId)
{
    ShowMainWindow();
    if (高级表格1 == nullptr || rowId == platform::kNoRow) return;
    // A row the view's filter hides brings every row back first.
    const int row = 高级表格1->RowOfId(rowId);
    if (row >= 1 && !高级表格1->ShowsRow(row)) 高级表格1->ShowEveryRow();
    高级表格1->SetCurrentCellOfId(rowId, kBuyerColumn);
}
