#pragma once
// A table as the bytes of a .csv file that Excel and WPS open with its
// Chinese texts intact: UTF-8 after a byte-order mark, a line for the titles
// and one for each row, every line ended by CR LF. A field is quoted only
// when it holds a comma, a quote, a CR or an LF (quotes inside doubled, as
// RFC 4180 has it). A field that a spreadsheet would take for a formula
// (see LooksLikeFormula) gets an apostrophe before it, so that it stays
// text. Fields are cut as cells are (kMostCellCharacters), the apostrophe
// counted. Colours, weights and widths have no place in this format.
// A pure function, safe from any thread; nothing when memory runs out.
#include <optional>
#include <string>

#include "platform/spreadsheet_table.h"

namespace platform {

std::optional<std::string> SpreadsheetCsv(const SpreadsheetTable& table);

}  // namespace platform
