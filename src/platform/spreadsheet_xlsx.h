#pragma once
// A table as an Excel workbook (.xlsx) of one sheet, through libxlsxwriter.
// Every cell is a text cell, whatever it looks like: order and waybill
// numbers keep every digit, and a text that starts like a formula stays a
// text (no cell of this workbook is ever a formula). The title row is bold
// and stays in view (frozen) with a filter over the written range; a row's
// background fills its cells, a bold row is bold; the columns take the
// grid's widths. Texts are cut as CellUtf8 cuts them, and read back as they
// were written (a text such as "_x0041_" too, which the format would
// otherwise take for its escape of a character).
// Safe from any thread; each call has a workbook of its own. libxlsxwriter
// keeps the sheet's parts in temporary files of the system's temporary
// folder until it writes the workbook.
#include "platform/spreadsheet_table.h"
#include "platform/text.h"

namespace platform {

// Writes the workbook to the file `path` names, created or emptied first.
// True when it was written; else false with libxlsxwriter's reason (code
// page 936) in `reason`. A file partly written is left to the caller.
bool WriteXlsxFile(const FilePath& path, const SpreadsheetTable& table, Text& reason);

// The width in pixels (as libxlsxwriter's worksheet_set_column_pixels takes
// it) of a column `gridWidth` pixels wide in the grid: the same, with a
// hidden column (0 or less) widened to be read, and none wider than Excel's
// widest column.
int XlsxColumnPixels(int gridWidth);

// The grid's colour value (0x00BBGGRR) as 0xRRGGBB.
unsigned RgbOfColourRef(ColourRef colour);

}  // namespace platform
