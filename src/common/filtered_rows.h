#pragma once
// Which rows a view of the order grid shows while a status filter entry is
// chosen (status_filter.h), kept by row identity so that inserts and deletes
// above a row leave the answer alone.
//
// Choosing an entry shows the rows it matches. A matching continuation row
// brings its order's main row with it, shown for context when the main row
// does not match itself, so that the order number and buyer stay on screen.
// Later changes only ever add rows: a row that comes to match (a new order,
// a lookup, a changed mark) joins the view, a row that stops matching stays
// until an entry is chosen again. Under "全部" every row is shown.
//
// A plain value with no lock: the user-interface thread owns it.
#include <unordered_set>
#include <vector>

#include "platform/grid_store.h"

class FilteredRows {
public:
    // Chooses entry `code` (an unknown code counts as "全部") over `rows`,
    // the grid's data rows read whole now.
    void Choose(int code, const std::vector<platform::GridRowSnapshot>& rows);
    int Chosen() const { return chosen_; }
    // True under "全部": every row is shown.
    bool ShowsEveryRow() const;

    // Whether the view shows the row `row` (read whole just now), letting it
    // join when it matches the chosen entry. A joining continuation row
    // whose main row was not shown yet names that main row in
    // `*contextRowToShow` (kNoRow otherwise): the caller has the view ask
    // about that row again.
    bool Shows(const platform::GridRowSnapshot& row, platform::RowId* contextRowToShow);
    // Whether the row of identity `id` was shown already (chosen, joined,
    // or shown for context); no row joins.
    bool ShowsId(platform::RowId id) const;
    // Shown only for a continuation row below it, to be drawn in italics.
    bool IsShownForContext(platform::RowId id) const;

private:
    void Join(const platform::GridRowSnapshot& row, platform::RowId* contextRowToShow);

    int chosen_ = 0;
    std::unordered_set<platform::RowId> matched_;  // shown for themselves
    std::unordered_set<platform::RowId> context_;  // main rows shown for their continuation rows
};
