#pragma once
// The widths the seller gave the order grid's columns by dragging the edges
// of their titles, kept from one run to the next under the current user in
// the registry: key "Software\Dorvan\OrderGrid", REG_DWORD values
// "Column0Width" to "Column6Width". Column 2, which keeps each row's
// logistics number out of sight, is never kept nor restored. Used on the
// user-interface thread.
// Keeps the width the seller dragged `column` to. Column 2 and widths out of
// 1 to 4096 pixels are not kept; a failed write is not reported.
void KeepDraggedColumnWidth(int column, int width);

// Gives each column of 高级表格1 the width kept for it (after the program
// has set its own widths); a column without a kept width, with one out of
// 20 to 4096 pixels (a narrower column would hide its texts), and column 2
// keep the width they have.
void RestoreDraggedColumnWidths();
