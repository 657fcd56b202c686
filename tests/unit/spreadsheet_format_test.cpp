// The format a spreadsheet is saved in, from the name the user typed and the
// file type chosen; and the cell rules both formats share.
#include "platform/spreadsheet_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/spreadsheet_cell_text.h"
#include "platform/spreadsheet_xlsx.h"
#include "platform/text.h"

namespace {

using platform::SpreadsheetFormat;

// A typed extension of .xlsx or .csv picks the format in any letter case, whatever type was
// chosen; any other name keeps all its text and gets the chosen type's extension added, so
// "orders.txt" saved as Xlsx becomes "orders.txt.xlsx", and "订单csv" without a dot does not count
// as an extension.
TEST(SpreadsheetFormatTest, TheTypedExtensionWinsElseTheChosenTypeIsAddedToTheName)
{
    // The typed name and chosen type are the inputs; path and format are what SpreadsheetNameOf
    // must return for them.
    struct Case {
        std::string typed;
        SpreadsheetFormat chosen;
        std::string path;
        SpreadsheetFormat format;
    };
    const std::vector<Case> cases = {
        {"/home/a/orders.xlsx", SpreadsheetFormat::Csv, "/home/a/orders.xlsx", SpreadsheetFormat::Xlsx},
        {"/home/a/orders.CSV", SpreadsheetFormat::Xlsx, "/home/a/orders.CSV", SpreadsheetFormat::Csv},
        {"/home/a/orders.XlSx", SpreadsheetFormat::Xlsx, "/home/a/orders.XlSx", SpreadsheetFormat::Xlsx},
        {"/home/a/orders", SpreadsheetFormat::Csv, "/home/a/orders.csv", SpreadsheetFormat::Csv},
        {"/home/a/orders.txt", SpreadsheetFormat::Xlsx, "/home/a/orders.txt.xlsx", SpreadsheetFormat::Xlsx},
        {"/home/a/orders.xls", SpreadsheetFormat::Xlsx, "/home/a/orders.xls.xlsx", SpreadsheetFormat::Xlsx},
        {"/home/a/订单csv", SpreadsheetFormat::Xlsx, "/home/a/订单csv.xlsx", SpreadsheetFormat::Xlsx},
    };
    for (const Case& c : cases) {
        const platform::SpreadsheetName name = platform::SpreadsheetNameOf(c.typed, c.chosen);
        EXPECT_EQ(name.path, c.path) << c.typed;
        EXPECT_EQ(name.format, c.format) << c.typed;
    }
}

// CutToCharacters counts UTF-8 characters, not bytes: "中文字" is nine bytes, and a limit of 2 keeps
// the first six bytes, "中文"; a limit of 0 gives an empty text, and an empty text stays empty.
TEST(SpreadsheetCellTextTest, TextsAreCutAfterTheirLastWholeCharacter)
{
    struct Case {
        std::string utf8;
        size_t most;
        std::string cut;
    };
    const std::vector<Case> cases = {
        {"abc", 2, "ab"},   {"abc", 3, "abc"}, {"中文字", 2, "中文"},
        {"a中b", 2, "a中"}, {"", 5, ""},       {"中", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::CutToCharacters(c.utf8, c.most), c.cut) << c.utf8;
    // The conversion from code page 936 cuts on characters, not bytes.
    EXPECT_EQ(platform::CellUtf8(platform::GbkFromUtf8("中文字"), 2), "中文");
    // Called with one argument, CellUtf8 drops the NUL byte inside the three-byte text, so "a\0b"
    // comes back as "ab".
    EXPECT_EQ(platform::CellUtf8(std::string("a\0b", 3)), "ab");
}

// Only the first character decides: "=", "+", "-", "@", a tab or a carriage return make a formula,
// while an empty text, a leading space, newline or apostrophe, or a sign later in the text do not.
TEST(SpreadsheetCellTextTest, OnlyTextsStartingAsFormulasDoLookLikeThem)
{
    for (const char* text : {"=1", "+86", "-3", "@A1", "\tx", "\rx"})
        EXPECT_TRUE(platform::LooksLikeFormula(text)) << text;
    for (const char* text : {"", "1=1", " =1", "x-3", "\nx", "'=1"})
        EXPECT_FALSE(platform::LooksLikeFormula(text)) << text;
}

// RgbOfColourRef reverses the order of the low three bytes: 0x00123456 becomes 0x563412, so the
// grid's 0x00FF0000 becomes 0x0000FF and a grey whose bytes are equal stays as it is.
TEST(SpreadsheetXlsxTest, GridColoursAndWidthsBecomeTheWorkbooksOwn)
{
    EXPECT_EQ(platform::RgbOfColourRef(0x00FF0000), 0x0000FFu);
    EXPECT_EQ(platform::RgbOfColourRef(0x00C0C0C0), 0xC0C0C0u);
    EXPECT_EQ(platform::RgbOfColourRef(0x00123456), 0x563412u);
    // A positive pixel width passes through unchanged; zero and negative widths get one shared
    // width above 50 pixels, and a very wide column is capped at 255 * 7 + 5, which is 1790
    // pixels.
    EXPECT_EQ(platform::XlsxColumnPixels(140), 140);
    EXPECT_GT(platform::XlsxColumnPixels(0), 50);
    EXPECT_EQ(platform::XlsxColumnPixels(-1), platform::XlsxColumnPixels(0));
    EXPECT_EQ(platform::XlsxColumnPixels(100000), 255 * 7 + 5);
}

}  // namespace
