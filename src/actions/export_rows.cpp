#include "actions/export_rows.h"

#include <cstddef>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "common/program_values.h"
#include "common/status_filter.h"
#include "common/status_message.h"
#include "common/texts.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/spreadsheet_export.h"

namespace texts {
namespace {
// The proposed file name: kExportNamePrefix + account name + "_" + time.
DORVAN_TEXT(kExportNamePrefix, "物流跟踪_");
DORVAN_TEXT(kNoRowsToExport, "没有可导出的行");
// "已导出 " + number of rows + " 行：" + the file.
DORVAN_TEXT(kExportedLabel, "已导出 ");
DORVAN_TEXT(kExportedRowsLabel, " 行：");
// "无法保存文件：" + the file + "\n" + the step + "：" + the reason.
DORVAN_TEXT(kCannotSaveFileLabel, "无法保存文件：");
DORVAN_TEXT(kReasonColon, "：");
DORVAN_TEXT(kCannotExport, "无法导出");
}  // namespace
}  // namespace texts

namespace {

const platform::Text kExportKey = "Software\\Dorvan\\Export";
const platform::Text kFolderValue = "Folder";
// A folder name of the longest a path may be, with room for its end.
constexpr int kMaxFolderBytes = 4096;
// The part of the proposed name taken from the account name, in bytes.
constexpr std::size_t kMaxNickBytes = 100;

// The grid's columns in the order the file has them: what the seller reads
// first, the logistics number (hidden in the grid) last.
constexpr std::array<GridColumn, kGridColumnCount> kExportColumns = {
    kOrderNumberColumn, kBuyerColumn,     kWaybillColumn,         kStatusColumn,
    kEventTimeColumn,   kEventTextColumn, kLogisticsNumberColumn,
};

const platform::Text& TitleOf(GridColumn column)
{
    static const platform::Text none;
    for (const GridColumnInfo& info : kGridColumns) {
        if (info.column == column) return *info.title;
    }
    return none;
}

bool IsContinuation(const platform::GridRowSnapshot& row)
{
    return row.mainRow != platform::kNoRow && row.mainRow != row.id;
}

// Each main row among `rows`, by identity; only when some row continues an
// order, as most grids have none.
std::unordered_map<platform::RowId, const platform::GridRowSnapshot*> MainRowsOf(
    const std::vector<platform::GridRowSnapshot>& rows)
{
    std::unordered_map<platform::RowId, const platform::GridRowSnapshot*> mains;
    bool anyContinuation = false;
    for (const platform::GridRowSnapshot& row : rows)
        anyContinuation = anyContinuation || IsContinuation(row);
    if (!anyContinuation) return mains;
    mains.reserve(rows.size());
    for (const platform::GridRowSnapshot& row : rows) {
        if (!IsContinuation(row)) mains.emplace(row.id, &row);
    }
    return mains;
}

// One byte a file name may hold as it is: printable ASCII other than the
// characters that some system reserves.
bool IsSafeAsciiByte(unsigned char byte)
{
    if (byte < 0x20 || byte == 0x7F) return false;
    for (const char reserved : std::string_view("/\\:*?\"<>|")) {
        if (byte == static_cast<unsigned char>(reserved)) return false;
    }
    return true;
}

// A character of code page 936 beyond ASCII (the euro sign, or a lead byte
// with its trail byte): one that converts to a character of its own, never
// to "?" nor to ASCII, as a lead byte with a bad trail byte or a lone lead
// byte at the end would.
bool IsWholeWideCharacter(std::string_view character)
{
    const std::string utf8 = platform::Utf8FromGbk(character);
    if (utf8.empty()) return false;
    for (const char byte : utf8) {
        if (static_cast<unsigned char>(byte) < 0x80) return false;
    }
    return true;
}

// The account name as a piece of a file name (see DefaultExportName).
platform::Text SafeNamePiece(std::string_view nick)
{
    platform::Text piece;
    for (std::size_t i = 0; i < nick.size();) {
        const std::size_t length = platform::CharacterLength(nick, i);
        if (piece.size() + length > kMaxNickBytes) break;
        const std::string_view character = nick.substr(i, length);
        const auto first = static_cast<unsigned char>(character[0]);
        const bool safe = first < 0x80 ? IsSafeAsciiByte(first) && !(i == 0 && first == '.')
                                       : IsWholeWideCharacter(character);
        piece += safe ? platform::Text(character) : platform::Text("_");
        i += length;
    }
    return piece;
}

}  // namespace

platform::SpreadsheetTable ExportTableOf(const std::vector<platform::GridRowSnapshot>& rows, int filterCode,
                                         const std::array<int, kGridColumnCount>& gridWidths)
{
    try {
        platform::SpreadsheetTable table;
        table.columns.reserve(kExportColumns.size());
        for (const GridColumn column : kExportColumns) {
            table.columns.push_back({TitleOf(column), gridWidths[static_cast<std::size_t>(column)]});
        }
        const auto mains = MainRowsOf(rows);
        for (const platform::GridRowSnapshot& row : rows) {
            if (!RowMatchesFilter(filterCode, row)) continue;
            // The order's number and buyer come from its main row.
            const platform::GridRowSnapshot* orderRow = &row;
            if (IsContinuation(row)) {
                if (const auto main = mains.find(row.mainRow); main != mains.end()) orderRow = main->second;
            }
            platform::SpreadsheetRow out;
            out.cells.reserve(kExportColumns.size());
            for (const GridColumn column : kExportColumns) {
                const bool ofOrder = column == kOrderNumberColumn || column == kBuyerColumn;
                out.cells.push_back((ofOrder ? *orderRow : row).Cell(column));
            }
            out.background = row.background;
            out.bold = row.markedChanged;
            table.rows.push_back(std::move(out));
        }
        return table;
    } catch (...) {
        return platform::SpreadsheetTable();  // out of memory: nothing to write
    }
}

platform::Text DefaultExportName(const platform::Text& sellerNick, const std::tm& localTime)
{
    try {
        char stamp[32];
        if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M", &localTime) == 0) stamp[0] = '\0';
        const platform::Text nick = SafeNamePiece(sellerNick);
        return texts::kExportNamePrefix + (nick.empty() ? platform::Text() : nick + "_") + stamp;
    } catch (...) {
        return platform::Text();  // out of memory: the dialog proposes no name
    }
}

platform::Text KeptExportFolder()
{
    return platform::RegistryReadText(platform::RegistryHive::CurrentUser, kExportKey, kFolderValue,
                                      kMaxFolderBytes);
}

void KeepExportFolder(const platform::Text& folder)
{
    platform::RegistryWriteText(platform::RegistryHive::CurrentUser, kExportKey, kFolderValue, folder);
}

namespace {

// Keeps the folder of the file just written, as a whole path; a folder whose
// name code page 936 cannot spell (the registry holds that code page) is not
// kept, so the dialog never starts in a folder of a wrong name.
void KeepFolderOf(const platform::FilePath& written)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(written, error);
    if (error) return;
    const std::string folder = absolute.parent_path().string();
    const platform::Text gbk = platform::GbkFromUtf8(folder);
    if (folder.empty() || platform::Utf8FromGbk(gbk) != folder) return;
    KeepExportFolder(gbk);
}

std::vector<platform::GridRowSnapshot> GridRows()
{
    return 高级表格1 != nullptr ? 高级表格1->ReadRows() : std::vector<platform::GridRowSnapshot>();
}

std::array<int, kGridColumnCount> GridWidths()
{
    std::array<int, kGridColumnCount> widths{};
    for (const GridColumnInfo& info : kGridColumns) {
        widths[static_cast<std::size_t>(info.column)] =
            高级表格1 != nullptr ? 高级表格1->ColumnWidth(info.column) : info.width;
    }
    return widths;
}

}  // namespace

void ExportGridRows(const platform::FilePath& typedName, platform::SpreadsheetFormat chosen, int filterCode)
{
    try {
        if (typedName.empty()) return;
        const platform::SpreadsheetTable table = ExportTableOf(GridRows(), filterCode, GridWidths());
        if (table.rows.empty()) {
            ShowStatusMessage(texts::kNoRowsToExport);
            return;
        }
        const platform::SpreadsheetName name = platform::SpreadsheetNameOf(typedName, chosen);
        const platform::ExportResult result = platform::WriteSpreadsheet(name.path, name.format, table);
        const platform::Text shownPath = platform::GbkFromUtf8(name.path);
        if (!result.ok) {
            platform::ShowMessageBox(texts::kCannotSaveFileLabel + shownPath + "\n" + result.failedStep +
                                         texts::kReasonColon + result.reason,
                                     texts::kCannotExport, platform::kMbOk | platform::kMbIconError);
            return;
        }
        ShowStatusMessage(texts::kExportedLabel +
                          platform::FromInt(static_cast<long long>(table.rows.size())) +
                          texts::kExportedRowsLabel + shownPath);
        KeepFolderOf(name.path);
    } catch (...) {
        // Out of memory for a message: the file, if written, stays written.
    }
}
