#include "platform/spreadsheet_xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/spreadsheet_cell_text.h"

namespace platform {
namespace {

// A column the grid hides is given the width of a short text.
constexpr int kHiddenColumnPixels = 100;
// Excel's widest column: 255 characters of 7 pixels, and its 5 of padding.
constexpr int kWidestColumnPixels = 255 * 7 + 5;
// The cells' number format: text, so that a cell edited in the spreadsheet
// stays text too.
constexpr const char* kTextFormat = "@";

// The formats of the cells, one for each background and weight met, as
// libxlsxwriter keeps one style for each format object made.
class CellFormats {
public:
    explicit CellFormats(lxw_workbook* workbook) : workbook_(workbook) {}

    lxw_format* Of(const std::optional<ColourRef>& background, bool bold)
    {
        const std::uint64_t key =
            (background ? (std::uint64_t{1} << 33) | (std::uint64_t{*background} << 1) : 0) | (bold ? 1 : 0);
        const auto found = formats_.find(key);
        if (found != formats_.end()) return found->second;
        lxw_format* format = workbook_add_format(workbook_);
        if (format != nullptr) {
            format_set_num_format(format, kTextFormat);
            if (bold) format_set_bold(format);
            if (background) {
                const unsigned rgb = RgbOfColourRef(*background);
                // libxlsxwriter reads a colour of 0 as "none"; black has a value of its own.
                format_set_bg_color(format, rgb == 0 ? lxw_color_t{LXW_COLOR_BLACK} : lxw_color_t{rgb});
                format_set_pattern(format, LXW_PATTERN_SOLID);
            }
        }
        formats_.emplace(key, format);
        return format;
    }

private:
    lxw_workbook* workbook_;
    std::map<std::uint64_t, lxw_format*> formats_;
};

// A workbook keeps a character it cannot hold as "_xHHHH_", which Excel
// decodes wherever it reads one; libxlsxwriter writes control characters so
// but leaves such a sequence in the text itself as it is. Its "_" is written
// as "_x005F_" here, so that the text reads back as it was.
bool StartsEscape(std::string_view text, size_t i)
{
    if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return false;
    for (size_t digit = i + 2; digit < i + 6; ++digit)
        if (!std::isxdigit(static_cast<unsigned char>(text[digit]))) return false;
    return true;
}

std::string EscapeEscapes(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (StartsEscape(text, i)) escaped += "_x005F";
        escaped += text[i];
    }
    return escaped;
}

size_t Characters(std::string_view utf8)
{
    return static_cast<size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The string handed to libxlsxwriter for a cell, which it takes at most
// kMostCellCharacters long: the text is cut shorter when its escapes would
// make it longer than that.
std::string XlsxString(std::string_view gbk)
{
    std::string text = CellUtf8(gbk);
    std::string escaped = EscapeEscapes(text);
    for (size_t length = Characters(escaped); length > kMostCellCharacters; length = Characters(escaped)) {
        const size_t keep = Characters(text) - (length - kMostCellCharacters);
        text.resize(CutToCharacters(text, keep).size());
        escaped = EscapeEscapes(text);
    }
    return escaped;
}

Text ReasonOf(lxw_error error)
{
    const char* text = lxw_strerror(error);
    return GbkFromUtf8(text != nullptr ? text : "");
}

// Fills the sheet; LXW_NO_ERROR, or the first error met.
lxw_error FillSheet(lxw_workbook* workbook, lxw_worksheet* sheet, const SpreadsheetTable& table)
{
    CellFormats formats(workbook);
    const auto columns = static_cast<lxw_col_t>(std::min<size_t>(table.columns.size(), LXW_COL_MAX));
    lxw_format* titleFormat = formats.Of(std::nullopt, true);
    for (lxw_col_t column = 0; column < columns; ++column) {
        const SpreadsheetColumn& title = table.columns[column];
        lxw_error error = worksheet_set_column_pixels(
            sheet, column, column, static_cast<uint32_t>(XlsxColumnPixels(title.width)), nullptr);
        if (error == LXW_NO_ERROR)
            error = worksheet_write_string(sheet, 0, column, XlsxString(title.title).c_str(), titleFormat);
        if (error != LXW_NO_ERROR) return error;
    }
    lxw_row_t row = 0;
    for (const SpreadsheetRow& line : table.rows) {
        ++row;
        lxw_format* format = formats.Of(line.background, line.bold);
        for (lxw_col_t column = 0; column < columns; ++column) {
            const std::string text =
                column < line.cells.size() ? XlsxString(line.cells[column]) : std::string();
            const lxw_error error = worksheet_write_string(sheet, row, column, text.c_str(), format);
            if (error != LXW_NO_ERROR) return error;
        }
    }
    worksheet_freeze_panes(sheet, 1, 0);
    if (columns > 0) return worksheet_autofilter(sheet, 0, 0, row, static_cast<lxw_col_t>(columns - 1));
    return LXW_NO_ERROR;
}

}  // namespace

int XlsxColumnPixels(int gridWidth)
{
    if (gridWidth <= 0) return kHiddenColumnPixels;
    return std::min(gridWidth, kWidestColumnPixels);
}

unsigned RgbOfColourRef(ColourRef colour)
{
    const unsigned red = colour & 0xFF;
    const unsigned green = (colour >> 8) & 0xFF;
    const unsigned blue = (colour >> 16) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}

bool WriteXlsxFile(const FilePath& path, const SpreadsheetTable& table, Text& reason)
{
    lxw_workbook* workbook = nullptr;
    try {
        workbook = workbook_new(path.c_str());
        if (workbook == nullptr) {
            reason = ReasonOf(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return false;
        }
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
        lxw_error error =
            sheet != nullptr ? FillSheet(workbook, sheet, table) : LXW_ERROR_MEMORY_MALLOC_FAILED;
        if (error != LXW_NO_ERROR) {
            lxw_workbook_free(workbook);
            reason = ReasonOf(error);
            return false;
        }
        // Writes the file and frees the workbook, whatever the outcome.
        lxw_workbook* closing = workbook;
        workbook = nullptr;
        error = workbook_close(closing);
        if (error != LXW_NO_ERROR) {
            reason = ReasonOf(error);
            return false;
        }
        return true;
    } catch (...) {
        // Only the program's own strings can throw (memory).
        if (workbook != nullptr) lxw_workbook_free(workbook);
        reason = ReasonOf(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return false;
    }
}

}  // namespace platform
