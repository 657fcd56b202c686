#include "common/filtered_rows.h"

#include "common/status_filter.h"

void FilteredRows::Choose(int code, const std::vector<platform::GridRowSnapshot>& rows)
{
    chosen_ = IsFilterEntry(code) ? code : kFilterAll;
    matched_.clear();
    context_.clear();
    if (ShowsEveryRow()) return;
    for (const platform::GridRowSnapshot& row : rows)
        if (RowMatchesFilter(chosen_, row)) Join(row, nullptr);
}

bool FilteredRows::ShowsEveryRow() const
{
    return chosen_ == kFilterAll;
}

void FilteredRows::Join(const platform::GridRowSnapshot& row, platform::RowId* contextRowToShow)
{
    matched_.insert(row.id);
    if (row.mainRow == platform::kNoRow || row.mainRow == row.id) return;
    if (matched_.count(row.mainRow) != 0) return;
    if (context_.insert(row.mainRow).second && contextRowToShow != nullptr) *contextRowToShow = row.mainRow;
}

bool FilteredRows::Shows(const platform::GridRowSnapshot& row, platform::RowId* contextRowToShow)
{
    if (contextRowToShow != nullptr) *contextRowToShow = platform::kNoRow;
    if (ShowsEveryRow()) return true;
    if (matched_.count(row.id) != 0) {
        // Its order's main row may have been named since it joined.
        Join(row, contextRowToShow);
        return true;
    }
    if (RowMatchesFilter(chosen_, row)) {
        // A main row shown for context that now matches is shown for
        // itself: no longer in italics.
        context_.erase(row.id);
        Join(row, contextRowToShow);
        return true;
    }
    return context_.count(row.id) != 0;
}

bool FilteredRows::ShowsId(platform::RowId id) const
{
    return ShowsEveryRow() || matched_.count(id) != 0 || context_.count(id) != 0;
}

bool FilteredRows::IsShownForContext(platform::RowId id) const
{
    return !ShowsEveryRow() && context_.count(id) != 0;
}
