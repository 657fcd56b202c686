// The line reading shared by the registry's hive files and the profile files.
#include "platform/ini_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ByteOrderMarkOf;
using platform::IniLine;
using platform::IniRules;
using platform::ReadIniLine;
using platform::SplitIniLines;

constexpr IniRules kWholeSections{" \t\r", ";#", true};
constexpr IniRules kOpenSections{" \t", ";", false};

std::vector<std::string> Texts(std::string_view content)
{
    std::vector<std::string> texts;
    for (const auto& line : SplitIniLines(content))
        texts.push_back(std::string(line.text) + "|" + std::string(line.ending));
    return texts;
}

TEST(IniLines, SplitKeepsLineEndsApart)
{
    EXPECT_EQ(Texts(""), std::vector<std::string>{});
    EXPECT_EQ(Texts("a"), (std::vector<std::string>{"a|"}));
    EXPECT_EQ(Texts("a\n"), (std::vector<std::string>{"a|\n"}));
    EXPECT_EQ(Texts("a\r\n\nb\r"), (std::vector<std::string>{"a|\r\n", "|\n", "b|\r"}));
    EXPECT_EQ(Texts("a\rb\n\n"), (std::vector<std::string>{"a\rb|\n", "|\n"}));
}

TEST(IniLines, SectionsAndEntries)
{
    IniLine line = ReadIniLine("  [ Main ]  ", kOpenSections);
    EXPECT_EQ(line.kind, IniLine::Kind::Section);
    EXPECT_EQ(line.name, "Main");
    line = ReadIniLine(" key = a value \t", kOpenSections);
    EXPECT_EQ(line.kind, IniLine::Kind::Entry);
    EXPECT_EQ(line.name, "key");
    EXPECT_EQ(line.value, "a value");
    line = ReadIniLine("k=a=b", kWholeSections);
    EXPECT_EQ(line.name, "k");
    EXPECT_EQ(line.value, "a=b");
    EXPECT_EQ(ReadIniLine("=v", kOpenSections).kind, IniLine::Kind::Entry);
    EXPECT_EQ(ReadIniLine("", kOpenSections).kind, IniLine::Kind::Other);
    EXPECT_EQ(ReadIniLine("no equals sign", kOpenSections).kind, IniLine::Kind::Other);
}

TEST(IniLines, CommentMarksFollowTheRules)
{
    EXPECT_EQ(ReadIniLine("; a=b", kOpenSections).kind, IniLine::Kind::Other);
    EXPECT_EQ(ReadIniLine("# a=b", kOpenSections).kind, IniLine::Kind::Entry);
    EXPECT_EQ(ReadIniLine("  # a=b", kWholeSections).kind, IniLine::Kind::Other);
}

TEST(IniLines, SectionLineShapes)
{
    // Open rules: any "[" line, the name up to the first "]".
    EXPECT_EQ(ReadIniLine("[a]b]", kOpenSections).name, "a");
    EXPECT_EQ(ReadIniLine("[unclosed", kOpenSections).name, "unclosed");
    EXPECT_EQ(ReadIniLine("[a]=b", kOpenSections).kind, IniLine::Kind::Section);
    // Whole-line rules: "[" ... "]" and nothing after it.
    EXPECT_EQ(ReadIniLine("[a]b]\r", kWholeSections).name, "a]b");
    EXPECT_EQ(ReadIniLine("[unclosed", kWholeSections).kind, IniLine::Kind::Other);
    EXPECT_EQ(ReadIniLine("[", kWholeSections).kind, IniLine::Kind::Other);
    EXPECT_EQ(ReadIniLine("[a]=b", kWholeSections).kind, IniLine::Kind::Other);
    EXPECT_EQ(ReadIniLine("[]", kWholeSections).kind, IniLine::Kind::Section);
}

// Open rules read a section name a character at a time: the trail byte 5D
// of a double-byte character (乚 = 81 5D) is part of the name.
TEST(IniLines, SectionNamesEndAtTheFirstBracketThatIsACharacterOfItsOwn)
{
    const struct {
        std::string line, name;
    } cases[] = {
        {"[CONSIGN]", "CONSIGN"},
        {"[\x81\x5D]", "\x81\x5D"},  // 乚
        {"[A\x81\x5D\x81\x5D]", "A\x81\x5D\x81\x5D"},
        {"[\x81\x5D]x]", "\x81\x5D"},  // the first "]" of its own ends it
        {"[\x80]]", "\x80"},           // 0x80 is a character of one byte
        {"[\xFF]]", "\xFF"},           // and so is 0xFF
        {"[ \xD2\xD1 ]", "\xD2\xD1"},
        {"[\x81\x5D", "\x81\x5D"},  // unclosed: to the end
    };
    for (const auto& c : cases) {
        const IniLine line = ReadIniLine(c.line, kOpenSections);
        EXPECT_EQ(line.kind, IniLine::Kind::Section) << c.line;
        EXPECT_EQ(line.name, c.name) << c.line;
    }
}

TEST(IniLines, AUtf8ByteOrderMarkIsFoundOnlyAtTheStart)
{
    const struct {
        std::string content, mark;
    } cases[] = {
        {"\xEF\xBB\xBF[A]\r\n", "\xEF\xBB\xBF"},
        {"[A]\r\n", ""},
        {"\xEF\xBB", ""},
        {"", ""},
        {"[A]\xEF\xBB\xBF", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ByteOrderMarkOf(c.content), c.mark) << c.content;
}

}  // namespace
