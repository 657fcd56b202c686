// Saving the grid's rows as a spreadsheet: the files are read back by
// readers of their own (openpyxl for .xlsx, Python's csv module for .csv),
// so that what is checked is what a spreadsheet program finds in them.
#include "platform/spreadsheet_export.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system_error_text.h"
#include "platform/text.h"
#include "tests/support/missing_thing.h"
#include "tests/support/spreadsheet_reader.h"

namespace {

namespace fs = std::filesystem;
using platform::ExportResult;
using platform::GbkFromUtf8;
using platform::SpreadsheetFormat;
using platform::SpreadsheetRow;
using platform::SpreadsheetTable;
using platform::WriteSpreadsheet;

// Prints what a spreadsheet program finds in the workbook: the frozen
// panes, the filter, the column widths (as stored: Excel's characters and
// its padding), then each cell with its type, weight, fill and value (a long
// value by its length). A workbook keeps control characters as "_xHHHH_"
// (a carriage return as "_x000D_") and an underscore that begins such a
// text as "_x005F_". openpyxl 3.0 gives the underscore back itself but
// leaves control characters escaped: they are decoded here, as Excel does.
constexpr const char* kXlsxReader = R"(import json, re, sys, openpyxl
def unescape(text):
    return re.sub(r"_x(00[01][0-9A-Fa-f])_", lambda m: chr(int(m.group(1), 16)), text)
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print("freeze", ws.freeze_panes)
print("filter", ws.auto_filter.ref)
for letter, dimension in sorted(ws.column_dimensions.items()):
    print("width", letter, "%.1f" % dimension.width)
for row in ws.iter_rows():
    for c in row:
        fill = c.fill.fgColor.rgb if c.fill.fill_type == "solid" else "none"
        value = unescape(c.value) if isinstance(c.value, str) else c.value
        if isinstance(value, str) and len(value) > 100:
            value = "<%d characters>" % len(value)
        print("cell", c.coordinate, c.data_type, "bold" if c.font.b else "plain", fill,
              json.dumps(value, ensure_ascii=False))
)";

// Prints each record the csv module reads, as a JSON list.
constexpr const char* kCsvReader = R"(import csv, json, sys
with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    for record in csv.reader(f):
        print(json.dumps([v if len(v) <= 100 else "<%d characters>" % len(v) for v in record],
                         ensure_ascii=False))
)";

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class SpreadsheetExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "dorvan-spreadsheet-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Whether Python has openpyxl, the .xlsx reader.
    static bool HaveReaders() { return test_support::WorkbookReaderIsInstalled(); }

    // What `reader` prints for the file `path`.
    static std::string Read(const char* reader, const std::string& path)
    {
        return test_support::ReadBackWithPython(reader, path);
    }

    static std::string Content(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder_;
};

// Titles of three columns, the middle one hidden in the grid.
SpreadsheetTable ThreeColumns()
{
    SpreadsheetTable table;
    table.columns = {
        {GbkFromUtf8("订单编号"), 140}, {GbkFromUtf8("买家名称"), 0}, {GbkFromUtf8("最新物流信息"), 300}};
    return table;
}

SpreadsheetRow Row(std::vector<platform::Text> cells, std::optional<platform::ColourRef> background = {},
                   bool bold = false)
{
    return SpreadsheetRow{std::move(cells), background, bold};
}

TEST_F(SpreadsheetExportTest, AWorkbookHoldsTextCellsWithTheRowsFillsWeightsAndAFrozenFilteredTitleRow)
{
    if (!HaveReaders()) SKIP_FOR_MISSING() << "python3-openpyxl is missing";
    SpreadsheetTable table = ThreeColumns();
    table.rows.push_back(Row({"3512345678901234567", GbkFromUtf8("买家一"), GbkFromUtf8("【杭州市】已签收")},
                             0x00FF0000, true));
    // A cell missing at the end of the row, and a byte that begins no
    // character of code page 936.
    table.rows.push_back(Row({"0012345678901234", "a\x81"}, 0x0000FFFF));
    // Texts a spreadsheet would read as a date or a number, and one that
    // reads as the workbook's own escape of a character.
    table.rows.push_back(Row({"2024-05-06", "1E5", "_x0041_", "extra cell"}));
    const std::string target = folder_ + "/rows.xlsx";

    const ExportResult result = WriteSpreadsheet(target, SpreadsheetFormat::Xlsx, table);

    ASSERT_TRUE(result.ok) << result.failedStep << result.reason;
    EXPECT_EQ(Read(kXlsxReader, target), Lines({
                                             "freeze A2",
                                             "filter A1:C4",
                                             "width A 20.0",
                                             "width B 14.3",
                                             "width C 42.9",
                                             R"-(cell A1 s bold none "订单编号")-",
                                             R"-(cell B1 s bold none "买家名称")-",
                                             R"-(cell C1 s bold none "最新物流信息")-",
                                             R"-(cell A2 s bold FF0000FF "3512345678901234567")-",
                                             R"-(cell B2 s bold FF0000FF "买家一")-",
                                             R"-(cell C2 s bold FF0000FF "【杭州市】已签收")-",
                                             R"-(cell A3 s plain FFFFFF00 "0012345678901234")-",
                                             R"-(cell B3 s plain FFFFFF00 "a?")-",
                                             R"-(cell C3 n plain FFFFFF00 null)-",
                                             R"-(cell A4 s plain none "2024-05-06")-",
                                             R"-(cell B4 s plain none "1E5")-",
                                             R"-(cell C4 s plain none "_x0041_")-",
                                         }));
    EXPECT_EQ(Names(), std::vector<std::string>({"rows.xlsx"}));
}

TEST_F(SpreadsheetExportTest, ACsvFileIsUtf8WithAByteOrderMarkCrLfLinesAndQuotedFieldsWhereNeeded)
{
    if (!HaveReaders()) SKIP_FOR_MISSING() << "python3-openpyxl is missing";
    SpreadsheetTable table = ThreeColumns();
    table.rows.push_back(
        Row({"3512345678901234567", GbkFromUtf8("张三,李四"), GbkFromUtf8("说\"好\"的\r\n下一行")},
            0x00FF0000, true));
    table.rows.push_back(Row({"a\x81"}));
    const std::string target = folder_ + "/rows.csv";

    const ExportResult result = WriteSpreadsheet(target, SpreadsheetFormat::Csv, table);

    ASSERT_TRUE(result.ok) << result.failedStep << result.reason;
    EXPECT_EQ(Content(target),
              "\xEF\xBB\xBF"
              "订单编号,买家名称,最新物流信息\r\n"
              "3512345678901234567,\"张三,李四\",\"说\"\"好\"\"的\r\n下一行\"\r\n"
              "a?,,\r\n");
    EXPECT_EQ(Read(kCsvReader, target),
              Lines({
                  R"-(["订单编号", "买家名称", "最新物流信息"])-",
                  R"-(["3512345678901234567", "张三,李四", "说\"好\"的\r\n下一行"])-",
                  R"-(["a?", "", ""])-",
              }));
}

TEST_F(SpreadsheetExportTest, TextsThatLookLikeFormulasStayPlainTexts)
{
    if (!HaveReaders()) SKIP_FOR_MISSING() << "python3-openpyxl is missing";
    SpreadsheetTable table;
    table.columns = {{"text", 100}};
    const std::vector<std::string> texts = {
        "=1+1", "+86", "-3", "@SUM(A1)", "\tx", "\rx", "=HYPERLINK(\"a\")"};
    for (const std::string& text : texts) table.rows.push_back(Row({text}));
    const std::string xlsx = folder_ + "/formulas.xlsx";
    const std::string csv = folder_ + "/formulas.csv";

    ASSERT_TRUE(WriteSpreadsheet(xlsx, SpreadsheetFormat::Xlsx, table).ok);
    ASSERT_TRUE(WriteSpreadsheet(csv, SpreadsheetFormat::Csv, table).ok);

    // In the workbook each is a text cell as it was; in the .csv file an
    // apostrophe before it keeps a spreadsheet from reading it as a formula.
    EXPECT_EQ(Read(kXlsxReader, xlsx), Lines({
                                           "freeze A2",
                                           "filter A1:A8",
                                           "width A 14.3",
                                           R"-(cell A1 s bold none "text")-",
                                           R"-(cell A2 s plain none "=1+1")-",
                                           R"-(cell A3 s plain none "+86")-",
                                           R"-(cell A4 s plain none "-3")-",
                                           R"-(cell A5 s plain none "@SUM(A1)")-",
                                           R"-(cell A6 s plain none "\tx")-",
                                           R"-(cell A7 s plain none "\rx")-",
                                           R"-(cell A8 s plain none "=HYPERLINK(\"a\")")-",
                                       }));
    EXPECT_EQ(Read(kCsvReader, csv), Lines({
                                         R"-(["text"])-",
                                         R"-(["'=1+1"])-",
                                         R"-(["'+86"])-",
                                         R"-(["'-3"])-",
                                         R"-(["'@SUM(A1)"])-",
                                         R"-(["'\tx"])-",
                                         R"-(["'\rx"])-",
                                         R"-(["'=HYPERLINK(\"a\")"])-",
                                     }));
}

TEST_F(SpreadsheetExportTest, ATextLongerThanACellHoldsIsCutToTheMostACellHolds)
{
    if (!HaveReaders()) SKIP_FOR_MISSING() << "python3-openpyxl is missing";
    SpreadsheetTable table;
    table.columns = {{"long", 100}};
    std::string chinese;
    for (int i = 0; i < 40000; ++i) chinese += GbkFromUtf8("中");
    table.rows.push_back(Row({chinese}));
    table.rows.push_back(Row({"=" + chinese}));
    const std::string xlsx = folder_ + "/long.xlsx";
    const std::string csv = folder_ + "/long.csv";

    ASSERT_TRUE(WriteSpreadsheet(xlsx, SpreadsheetFormat::Xlsx, table).ok);
    ASSERT_TRUE(WriteSpreadsheet(csv, SpreadsheetFormat::Csv, table).ok);

    const std::string xlsxCells = Read(kXlsxReader, xlsx);
    EXPECT_NE(xlsxCells.find(R"-(cell A2 s plain none "<32767 characters>")-"), std::string::npos)
        << xlsxCells;
    EXPECT_NE(xlsxCells.find(R"-(cell A3 s plain none "<32767 characters>")-"), std::string::npos)
        << xlsxCells;
    EXPECT_EQ(Read(kCsvReader, csv), Lines({
                                         R"-(["long"])-",
                                         R"-(["<32767 characters>"])-",
                                         R"-(["<32767 characters>"])-",
                                     }));
}

TEST_F(SpreadsheetExportTest, AnExistingFileIsReplacedWhole)
{
    const std::string target = folder_ + "/rows";
    SpreadsheetTable table = ThreeColumns();
    table.rows.push_back(Row({"1", "2", "3"}));
    for (const SpreadsheetFormat format : {SpreadsheetFormat::Xlsx, SpreadsheetFormat::Csv}) {
        std::ofstream(target, std::ios::binary | std::ios::trunc) << std::string(1 << 20, 'x');

        ASSERT_TRUE(WriteSpreadsheet(target, format, table).ok);

        const std::string content = Content(target);
        EXPECT_EQ(content.substr(0, 2), format == SpreadsheetFormat::Xlsx ? "PK" : "\xEF\xBB");
        EXPECT_LT(content.size(), 100000u);
        EXPECT_EQ(content.find("xxxx"), std::string::npos);
        EXPECT_EQ(Names(), std::vector<std::string>({"rows"}));
    }
}

TEST_F(SpreadsheetExportTest, AFileThatCannotBeWrittenLeavesNothingBehindAndSaysWhy)
{
    // Whoever runs the tests (the superuser too) cannot make a file inside a
    // plain file or inside a folder that does not exist.
    std::ofstream(folder_ + "/plain") << "kept";
    fs::create_directory(folder_ + "/taken.xlsx");
    struct Case {
        std::string target;
        std::string step;
        int error;
    };
    const std::vector<Case> cases = {
        {folder_ + "/plain/rows.xlsx", "创建临时文件", ENOTDIR},
        {folder_ + "/missing/rows.xlsx", "创建临时文件", ENOENT},
        {folder_ + "/taken.xlsx", "检查目标文件", EISDIR},
    };
    for (const Case& c : cases) {
        for (const SpreadsheetFormat format : {SpreadsheetFormat::Xlsx, SpreadsheetFormat::Csv}) {
            SCOPED_TRACE(c.target + (format == SpreadsheetFormat::Xlsx ? " as xlsx" : " as csv"));

            const ExportResult result = WriteSpreadsheet(c.target, format, ThreeColumns());

            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.failedStep, GbkFromUtf8(c.step));
            EXPECT_EQ(result.reason, platform::SystemErrorText(c.error));
            EXPECT_FALSE(result.reason.empty());
            EXPECT_EQ(Names(), std::vector<std::string>({"plain", "taken.xlsx"}));
            EXPECT_EQ(Content(folder_ + "/plain"), "kept");
            EXPECT_TRUE(fs::is_empty(folder_ + "/taken.xlsx"));
        }
    }
}

}  // namespace
