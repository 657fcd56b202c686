#pragma once
// A table to write to a spreadsheet file: the column titles and widths, then
// the rows with their cells' texts, background colour and weight, as the
// order grid shows them. A plain value: built on one thread, then read by
// the writers (spreadsheet_export.h) on the thread that calls them.
#include <optional>
#include <vector>

#include "platform/grid_store.h"
#include "platform/text.h"

namespace platform {

struct SpreadsheetColumn {
    Text title;  // code page 936
    // In the grid's pixels; 0 (a hidden column) or less is written with a
    // readable width of its own.
    int width = 0;
};

struct SpreadsheetRow {
    // Code page 936 texts, one for each column from the first: a missing
    // cell is written empty, a cell beyond the last column is left out.
    std::vector<Text> cells;
    // The grid's colour value (0x00BBGGRR); nothing: no fill.
    std::optional<ColourRef> background;
    bool bold = false;
};

struct SpreadsheetTable {
    std::vector<SpreadsheetColumn> columns;
    std::vector<SpreadsheetRow> rows;
};

}  // namespace platform
