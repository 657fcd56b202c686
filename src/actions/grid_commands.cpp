#include "actions/grid_commands.h"

#include <optional>
#include <utility>

#include "actions/actions_texts.h"
#include "actions/buyer_notification.h"
#include "actions/order_of_row.h"
#include "common/grid_columns.h"
#include "common/program_values.h"
#include "common/status_message.h"
#include "platform/clipboard.h"

namespace {

constexpr int kContextMenuDelayMs = 1;
constexpr int kLastSelectedColumn = kStatusColumn;

int CurrentRow()
{
    return 高级表格1 != nullptr ? 高级表格1->CurrentRow() : -1;
}

// Clipboard first; the message is shown whether or not the clipboard took it.
void CopyWithStatus(const platform::Text& text, const platform::Text& label)
{
    platform::SetClipboardText(text);
    ShowStatusMessage(label + text + texts::kAlreadyCopiedSuffix);
}

// Where the next tick of 时钟2 opens "系统": at the mouse (right button) or
// at the current cell (the keyboard's menu key).
bool menuAtCurrentCell = false;

void ArmContextMenu(bool atCurrentCell)
{
    menuAtCurrentCell = atCurrentCell;
    if (时钟2 != nullptr) 时钟2->SetInterval(kContextMenuDelayMs);
    if (高级表格1 != nullptr) 高级表格1->SetCurrentCell(CurrentRow(), 0);
}

// Just below the current cell, its text left in sight; at the mouse when the
// cell is not on the screen.
void PopUpSystemMenuAtCurrentCell()
{
    const std::optional<platform::ScreenRect> cell =
        高级表格1->CellOnScreen(CurrentRow(), 高级表格1->CurrentColumn());
    if (!cell) {
        systemMenu->PopUpAtCursor();
        return;
    }
    systemMenu->PopUpAt(cell->x, cell->y + cell->height);
}

}  // namespace

void OnGridRightButtonUp()
{
    ArmContextMenu(false);
}

void OnGridMenuKey()
{
    ArmContextMenu(true);
}

void OnContextMenuTimer()
{
    if (时钟2 != nullptr) 时钟2->SetInterval(0);
    const bool atCurrentCell = std::exchange(menuAtCurrentCell, false);
    if (高级表格1 == nullptr) return;
    const int row = CurrentRow();
    高级表格1->SelectCells(row, kOrderNumberColumn, kLastSelectedColumn);
    高级表格1->SetCurrentCell(row, kOrderNumberColumn);
    if (CurrentRow() <= -1 || systemMenu == nullptr) return;
    if (atCurrentCell) {
        PopUpSystemMenuAtCurrentCell();
    } else {
        systemMenu->PopUpAtCursor();
    }
}

void CopyOrderNumber()
{
    CopyWithStatus(ResolveOrderOfRow(CurrentRow()).orderNumber, texts::kOrderNumberFullLabel);
}

void CopyBuyerName()
{
    CopyWithStatus(ResolveOrderOfRow(CurrentRow()).buyer, texts::kBuyerNameCopiedLabel);
}

void OnGridDoubleClick()
{
    if (CurrentRow() > -1) SendLogisticsInfoToBuyer();
}

namespace {

// The number as the seller means it: numbers are pasted with blanks around
// them or copied in groups ("3705 5247 7151 2612 326"), so every space, tab
// and full-width space goes, also inside.
platform::Text SearchedNumber(const platform::Text& typed)
{
    return platform::ReplaceAll(platform::RemoveSpaces(typed), "\t", "");
}

// A search that found its order takes the line of an earlier one that found
// nothing away; other messages stay.
void ClearNotFoundLine()
{
    if (状态条1 != nullptr &&
        platform::StartsWith(状态条1->PartText(platform::kMessagePart), texts::kOrderNotFoundLabel))
        ShowStatusMessage(platform::Text());
}

}  // namespace

void FindOrder()
{
    if (高级表格1 == nullptr || 编辑框1 == nullptr) return;
    const platform::Text number = SearchedNumber(编辑框1->GetText());
    // An empty box asks for no order: nothing to answer.
    if (number.empty()) return;
    const int rowCount = 高级表格1->RowCount();
    for (int row = 1; row < rowCount; ++row) {
        if (高级表格1->Cell(row, kOrderNumberColumn) == number) {
            // The search covers every row: a row the view's filter hides
            // brings every row back first.
            if (!高级表格1->ShowsRow(row)) 高级表格1->ShowEveryRow();
            // Selected as the context menu selects a row, so that the row is
            // seen (and told to assistive technology) while the focus stays
            // in the search box.
            高级表格1->SelectCells(row, kOrderNumberColumn, kLastSelectedColumn);
            高级表格1->SetCurrentCell(row, kOrderNumberColumn);
            ClearNotFoundLine();
            return;
        }
    }
    // The row selected before is no answer: its highlight goes, the current
    // cell stays.
    高级表格1->SelectCells(-1, -1, -1);
    ShowStatusMessage(texts::kOrderNotFoundLabel + number);
}
