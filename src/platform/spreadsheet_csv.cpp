/*
 * Writes a table as UTF-8 CSV: a byte order mark, a line of column titles, then one line per row,
 * each ended by CR LF. AppendField passes each field through CellUtf8, formula guarding and
 * quoting.
 */
#include "platform/spreadsheet_csv.h"

#include <string_view>

#include "platform/spreadsheet_cell_text.h"

namespace platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

void AppendField(std::string& out, std::string_view gbk)
{
    std::string field = CellUtf8(gbk);
    if (LooksLikeFormula(field)) {
        field.insert(0, 1, '\'');
        // The apostrophe adds a character, so a field already at the limit loses its last
        // character to stay within one cell.
        field.resize(CutToCharacters(field, kMostCellCharacters).size());
    }
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

template <typename TextOf>
void AppendLine(std::string& out, size_t columns, TextOf textOf)
{
    for (size_t column = 0; column < columns; ++column) {
        if (column > 0) out += ',';
        AppendField(out, textOf(column));
    }
    out += kLineEnd;
}

}  // namespace

std::optional<std::string> SpreadsheetCsv(const SpreadsheetTable& table)
{
    try {
        const size_t columns = table.columns.size();
        std::string out(kByteOrderMark);
        AppendLine(out, columns,
                   [&](size_t column) -> std::string_view { return table.columns[column].title; });
        for (const SpreadsheetRow& row : table.rows) {
            AppendLine(out, columns, [&](size_t column) -> std::string_view {
                // A row shorter than the header gets empty fields, so every line has the same
                // number of columns, and cells beyond the header are left out.
                return column < row.cells.size() ? std::string_view(row.cells[column]) : std::string_view();
            });
        }
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace platform
