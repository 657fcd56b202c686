#include "tracking/row_expansion.h"

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "common/texts.h"
#include "platform/messages.h"
#include "tracking/logistics_number_fetch.h"
#include "tracking/lookup_settings.h"
#include "tracking/patient_number_fetch.h"
#include "tracking/trace_queue.h"

platform::Text FetchLogisticsNumbersPatiently(const platform::Text& orderNumber)
{
    // What the asks showed of the marketplace is not wanted here: the list
    // passes judge the tick (tick_report.h).
    ReplyVerdict verdict = ReplyVerdict::Unreachable;
    return AskLogisticsNumbersPatiently(orderNumber, {logisticsRetryCount, logisticsRetryWaitMs}, verdict);
}

int WriteOrderNumbers(int row, const platform::Text& numbers, ContinuationOrder order, RowLookups lookups)
{
    platform::GridStore& grid = *高级表格1;
    const int orderRow = row;
    const platform::RowId orderRowId = grid.IdOfRow(orderRow);
    int continuationRows = 0;
    int k = 0;
    for (const auto& number : platform::Split(numbers, ";")) {
        if (++k == 1) {
            grid.SetCell(row, kLogisticsNumberColumn, number);
        } else {
            row = order == ContinuationOrder::PageOrder ? row + 1 : orderRow + 1;
            ++continuationRows;
            grid.InsertRowBefore(row);
            grid.SetMainRowOfId(grid.IdOfRow(row), orderRowId);
            grid.SetCell(row, kOrderNumberColumn, texts::kSameOrderMarker);
            grid.SetCell(row, kBuyerColumn, texts::kSameBuyerMarker);
            grid.SetCell(row, kLogisticsNumberColumn, number);
        }
        platform::ProcessPendingMessages();
        if (lookups == RowLookups::StartAtOnce) {
            StartTraceThread(row);
            platform::ProcessPendingMessages();
        }
    }
    return orderRow + continuationRows;
}

namespace {

// An order row followed by a continuation row was answered: its numbers
// began with an empty piece (a page listing ";YT1"), so the main row keeps
// an empty column 2 while its further parcels stand below it.
bool HasContinuationRows(const platform::GridStore& grid, int row)
{
    return row + 1 < grid.RowCount() && grid.Cell(row + 1, kOrderNumberColumn) == texts::kSameOrderMarker;
}

}  // namespace

bool IsRowWithoutNumbers(int row)
{
    if (高级表格1 == nullptr) return false;
    const platform::Text order = 高级表格1->Cell(row, kOrderNumberColumn);
    return !order.empty() && order != texts::kSameOrderMarker &&
           高级表格1->Cell(row, kLogisticsNumberColumn).empty() && !HasContinuationRows(*高级表格1, row);
}

void FillRowsWithoutNumbers(const std::vector<platform::RowId>& rowIds)
{
    if (高级表格1 == nullptr) return;
    platform::GridStore& grid = *高级表格1;
    for (platform::RowId id : rowIds) {
        const platform::Text order = grid.CellOfId(id, kOrderNumberColumn);
        if (order.empty() || !grid.CellOfId(id, kLogisticsNumberColumn).empty()) continue;
        const platform::Text numbers = FetchLogisticsNumbers(order);
        platform::ProcessPendingMessages();
        // The row is found again after the request: messages handled
        // meanwhile may have moved it.
        const int row = grid.RowOfId(id);
        if (numbers.empty() || row < 1 || !IsRowWithoutNumbers(row)) continue;
        if (numbers == texts::kOrderClosed) {
            grid.DeleteRow(row);
        } else {
            WriteOrderNumbers(row, numbers, ContinuationOrder::PageOrder, RowLookups::StartAtOnce);
        }
    }
}
