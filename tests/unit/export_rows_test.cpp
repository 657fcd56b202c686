// Saving the order grid's rows as a spreadsheet, without a window: the
// table made from the grid's rows (columns, order groups, the status
// filter), the name the save dialog proposes, the folder kept for the next
// export, and what the seller is told after pressing Save.
#include "actions/export_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "common/status_filter.h"
#include "common/status_words.h"
#include "common/texts.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/system_error_text.h"
#include "platform/text.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fake_grid.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::GbkFromUtf8;
using platform::GridRowSnapshot;
using platform::SpreadsheetFormat;
using platform::SpreadsheetTable;
using platform::Text;

// A data row in UTF-8: order number, buyer, logistics number, carrier and
// waybill, status word, latest time, latest event.
struct RowCells {
    const char* cells[kGridColumnCount];
};

std::string Repeat(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

std::array<int, kGridColumnCount> ProgramWidths()
{
    std::array<int, kGridColumnCount> widths{};
    for (const GridColumnInfo& info : kGridColumns)
        widths[static_cast<std::size_t>(info.column)] = info.width;
    return widths;
}

class ExportRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.empty());
        platform::SetRegistryFiles(folder_ + "/hkcu.ini", folder_ + "/hklm.ini");
        desktop_ = &test_support::InstallFakePlatform();
        高级表格1 = &grid_;
        状态条1 = &status_;
        for (const GridColumnInfo& info : kGridColumns) grid_.SetColumnWidth(info.column, info.width);
    }
    void TearDown() override
    {
        高级表格1 = nullptr;
        状态条1 = nullptr;
        platform::InstallDesktop(nullptr);
        platform::SetRegistryFiles("", "");
    }

    // Appends a row; a continuation row names the main row `mainRow`.
    platform::RowId Append(const RowCells& row, std::optional<platform::ColourRef> background = {},
                           platform::RowId mainRow = platform::kNoRow)
    {
        const int r = grid_.AppendRow();
        for (int column = 0; column < kGridColumnCount; ++column)
            grid_.SetCell(r, column, GbkFromUtf8(row.cells[column]));
        if (background) grid_.SetBackground(r, 0, kLastGridColumn, *background);
        const platform::RowId id = grid_.IdOfRow(r);
        if (mainRow != platform::kNoRow) grid_.SetMainRowOfId(id, mainRow);
        return id;
    }

    // Rows of two orders of two parcels each around an order of one, in
    // every state the filter tells apart.
    void FillGrid()
    {
        const platform::RowId first = Append({{"3512345678901234567", "买家甲", "LP001", "圆通速递 YT1001",
                                               "已签收", "2024-05-01 08:00:00", "已签收，签收人：本人"}},
                                             status_colours::kSigned);
        Append({{"同上(同单多个物流编号)", "同上", "LP002", "顺丰速运 SF1002", "派件中",
                 "2024-05-02 09:00:00", "快递员正在派送"}},
               status_colours::kDelivering, first);
        Append({{"3512345678901234568", "买家乙", "LP003", "中通快递 ZT1003", "运送中", "2024-04-20 10:00:00",
                 "到达杭州转运中心"}},
               status_colours::kOverdue);
        const platform::RowId third = Append({{"3512345678901234569", "买家丙", "LP004", "", "", "", ""}});
        Append({{"同上(同单多个物流编号)", "同上", "LP005", "韵达快递 YD1005", "已发货",
                 "2024-05-03 11:00:00", "已揽收"}},
               status_colours::kShipped, third);
        grid_.MarkChangedOfId(grid_.IdOfRow(2));
    }

    // The table's rows as UTF-8 lines: cells joined with "|", then the
    // background and "bold" when bold.
    static std::vector<std::string> Lines(const SpreadsheetTable& table)
    {
        std::vector<std::string> lines;
        for (const platform::SpreadsheetRow& row : table.rows) {
            std::string line;
            for (const Text& cell : row.cells) line += platform::Utf8FromGbk(cell) + "|";
            char colour[16] = "none";
            if (row.background) std::snprintf(colour, sizeof colour, "%06X", *row.background);
            lines.push_back(line + colour + (row.bold ? " bold" : ""));
        }
        return lines;
    }

    std::string MessagePart() const
    {
        return platform::Utf8FromGbk(status_.PartText(platform::kMessagePart));
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    const test_support::ScratchFolder scratch_{"dorvan-export-rows"};
    const std::string folder_ = scratch_.Path().string();
    test_support::FakeDesktop* desktop_ = nullptr;
    test_support::FakeGrid grid_;
    test_support::RecordingStatusBar status_;
};

TEST_F(ExportRowsTest, TheTableHasTheReadingOrderOfColumnsWithTheGridsWidthsAndTheHiddenNumberLast)
{
    std::array<int, kGridColumnCount> widths = ProgramWidths();
    widths[kBuyerColumn] = 233;  // as the seller dragged it

    const SpreadsheetTable table = ExportTableOf({}, kFilterAll, widths);

    std::vector<std::string> columns;
    for (const platform::SpreadsheetColumn& column : table.columns)
        columns.push_back(platform::Utf8FromGbk(column.title) + " " + std::to_string(column.width));
    EXPECT_EQ(columns,
              std::vector<std::string>({"订单编号 140", "买家名称 233", "快递单号 190", "物流状态 60",
                                        "最新更新时间 140", "最新物流信息 480", "物流编号 0"}));
    EXPECT_TRUE(table.rows.empty());
}

TEST_F(ExportRowsTest, ContinuationRowsCarryTheirOrdersNumberAndBuyerEvenWhenTheFilterLeavesTheMainRowOut)
{
    FillGrid();
    const std::vector<GridRowSnapshot> rows = grid_.ReadRows();

    EXPECT_EQ(
        Lines(ExportTableOf(rows, kFilterAll, ProgramWidths())),
        std::vector<std::string>({
            "3512345678901234567|买家甲|圆通速递 YT1001|已签收|2024-05-01 "
            "08:00:00|已签收，签收人：本人|LP001|"
            "C0C0C0",
            "3512345678901234567|买家甲|顺丰速运 SF1002|派件中|2024-05-02 09:00:00|快递员正在派送|LP002|"
            "FF0000 bold",
            "3512345678901234568|买家乙|中通快递 ZT1003|运送中|2024-04-20 10:00:00|到达杭州转运中心|LP003|"
            "0000FF",
            "3512345678901234569|买家丙|||||LP004|none",
            "3512345678901234569|买家丙|韵达快递 YD1005|已发货|2024-05-03 11:00:00|已揽收|LP005|FF8080",
        }));
    // The filter 已发货 matches the second parcel only, not its main row.
    EXPECT_EQ(Lines(ExportTableOf(rows, 3, ProgramWidths())),
              std::vector<std::string>({
                  "3512345678901234569|买家丙|韵达快递 YD1005|已发货|2024-05-03 11:00:00|已揽收|LP005|FF8080",
              }));

    // A parcel whose main row is gone keeps the texts it has.
    grid_.DeleteRow(4);
    EXPECT_EQ(
        Lines(ExportTableOf(grid_.ReadRows(), 3, ProgramWidths())),
        std::vector<std::string>({
            "同上(同单多个物流编号)|同上|韵达快递 YD1005|已发货|2024-05-03 11:00:00|已揽收|LP005|FF8080",
        }));
}

TEST_F(ExportRowsTest, EveryFilterEntryExportsTheRowsItCountsInTheGridsOrder)
{
    FillGrid();
    const std::vector<GridRowSnapshot> rows = grid_.ReadRows();
    const std::array<int, kFilterEntryCount> counts = CountFilterMatches(rows);

    for (int code = 0; code < kFilterEntryCount; ++code) {
        SCOPED_TRACE("filter " + std::to_string(code));
        const SpreadsheetTable table = ExportTableOf(rows, code, ProgramWidths());
        ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(counts[static_cast<std::size_t>(code)]));
        // Read by the logistics number: the rows the entry matches, top down.
        std::vector<Text> expected;
        for (const GridRowSnapshot& row : rows) {
            if (RowMatchesFilter(code, row)) expected.push_back(row.cells[kLogisticsNumberColumn]);
        }
        std::vector<Text> exported;
        for (const platform::SpreadsheetRow& row : table.rows) exported.push_back(row.cells.back());
        EXPECT_EQ(exported, expected);
    }
    // A code that names no entry matches nothing.
    EXPECT_TRUE(ExportTableOf(rows, kFilterEntryCount, ProgramWidths()).rows.empty());
}

TEST_F(ExportRowsTest, TheProposedNameHoldsTheAccountNameOnlyAsAFileNameMay)
{
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 4;
    time.tm_mday = 6;
    time.tm_hour = 9;
    time.tm_min = 7;
    const struct {
        Text nick;
        std::string expected;
    } cases[] = {
        {GbkFromUtf8("演示小店"), "物流跟踪_演示小店_20240506-0907"},
        {"a/b\\c:d*e?f\"g<h>i|j", "物流跟踪_a_b_c_d_e_f_g_h_i_j_20240506-0907"},
        {"..", "物流跟踪__._20240506-0907"},
        {".shop.", "物流跟踪__shop._20240506-0907"},
        {"tab\there\r\nnul\x7F", "物流跟踪_tab_here__nul__20240506-0907"},
        // Trail bytes that are "\" and "|" belong to their characters.
        {GbkFromUtf8("癨皘店"), "物流跟踪_癨皘店_20240506-0907"},
        // Bytes that are no character of code page 936: 0xFF, a lead byte
        // with a trail byte below 0x40, a lead byte at the end.
        {"a\xFF"
         "b\x81\x2F"
         "c\x81",
         "物流跟踪_a_b_c__20240506-0907"},
        {Text(), "物流跟踪_20240506-0907"},
        // Cut at 100 bytes, at a character's end.
        {GbkFromUtf8(Repeat("长", 60)), "物流跟踪_" + Repeat("长", 50) + "_20240506-0907"},
        {"x" + GbkFromUtf8(Repeat("长", 60)), "物流跟踪_x" + Repeat("长", 49) + "_20240506-0907"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(platform::Utf8FromGbk(DefaultExportName(c.nick, time)), c.expected);
    }
}

TEST_F(ExportRowsTest, TheKeptFolderReadsBackUntilAnotherIsKept)
{
    EXPECT_EQ(KeptExportFolder(), "");
    const Text folders[] = {GbkFromUtf8("/home/卖家/文档/导出"), "/tmp/a b", "/srv"};
    for (const Text& folder : folders) {
        KeepExportFolder(folder);
        EXPECT_EQ(KeptExportFolder(), folder);
        EXPECT_EQ(platform::RegistryReadText(platform::RegistryHive::CurrentUser, "Software\\Dorvan\\Export",
                                             "Folder", 4096),
                  folder);
    }
}

TEST_F(ExportRowsTest, SavingWritesTheMatchingRowsSaysHowManyAndKeepsTheFolder)
{
    FillGrid();
    const std::string folder = folder_ + "/导出";
    fs::create_directory(folder);
    const struct {
        std::string typed;
        SpreadsheetFormat chosen;
        std::string written;
        const char* start;  // of the file's bytes
    } cases[] = {
        {folder + "/rows", SpreadsheetFormat::Xlsx, folder + "/rows.xlsx", "PK"},
        {folder + "/rows", SpreadsheetFormat::Csv, folder + "/rows.csv", "\xEF\xBB\xBF订单编号,"},
        {folder + "/typed.CSV", SpreadsheetFormat::Xlsx, folder + "/typed.CSV", "\xEF\xBB\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        KeepExportFolder("/elsewhere");

        ExportGridRows(c.typed, c.chosen, kFilterAll);

        std::ifstream in(c.written, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        EXPECT_EQ(content.str().rfind(c.start, 0), 0u);
        EXPECT_EQ(MessagePart(), "已导出 5 行：" + c.written);
        EXPECT_EQ(platform::Utf8FromGbk(KeptExportFolder()), folder);
    }
    EXPECT_TRUE(desktop_->MessageBoxes().empty());
}

TEST_F(ExportRowsTest, NoMatchingRowWritesNothingAndSaysSo)
{
    FillGrid();
    status_.SetPartText(platform::kMessagePart, "before");

    ExportGridRows(folder_ + "/rows", SpreadsheetFormat::Xlsx, 6);  // 已拒签: none

    EXPECT_EQ(MessagePart(), "没有可导出的行");
    EXPECT_EQ(Names(), std::vector<std::string>({}));
    EXPECT_EQ(KeptExportFolder(), "");
    EXPECT_TRUE(desktop_->MessageBoxes().empty());
}

TEST_F(ExportRowsTest, AFileThatCannotBeWrittenIsNamedWithTheFailedStepAndReasonInAnErrorBox)
{
    FillGrid();
    status_.SetPartText(platform::kMessagePart, "before");
    KeepExportFolder("/kept");
    const std::string target = folder_ + "/缺少/rows.csv";

    ExportGridRows(folder_ + "/缺少/rows", SpreadsheetFormat::Csv, kFilterAll);

    const std::vector<test_support::FakeDesktop::AskedBox> boxes = desktop_->MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GbkFromUtf8("无法保存文件：" + target + "\n创建临时文件：") +
                                 platform::SystemErrorText(ENOENT));
    EXPECT_EQ(platform::Utf8FromGbk(boxes[0].title), "无法导出");
    EXPECT_EQ(boxes[0].flags, platform::kMbOk | platform::kMbIconError);
    EXPECT_EQ(MessagePart(), "before");
    EXPECT_EQ(KeptExportFolder(), "/kept");
    EXPECT_EQ(Names(), std::vector<std::string>({"hkcu.ini"}));
}

}  // namespace
