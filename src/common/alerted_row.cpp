#include "common/alerted_row.h"

#include "common/program_values.h"

namespace {

platform::RowId alertedRow = platform::kNoRow;

}  // namespace

void RememberAlertedRow(platform::RowId rowId)
{
    alertedRow = rowId;
}

void ShowAlertedRow()
{
    if (mainWindow != nullptr) mainWindow->SetVisible(true);
    if (高级表格1 != nullptr && alertedRow != platform::kNoRow) 高级表格1->SetCurrentCellOfId(alertedRow, 1);
}
