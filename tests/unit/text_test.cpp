// The text rules every routine relies on: 1-based byte positions, searches
// that step over double-byte characters, and the fixed meanings of trim,
// split and the part operations.
#include <gtest/gtest.h>

#include "common/texts.h"
#include "platform/text.h"

using namespace platform;

namespace {

// "丄" is 0x81 0x41 in code page 936: its trail byte is the letter "A".
const Text kTrailA = "\x81\x41";
// "啊" is 0xB0 0xA1: its trail byte equals the full-width space's bytes.
const Text kTrailA1 = "\xB0\xA1";
const Text kFullWidthSpace = "\xA1\xA1";

struct FindCase {
    Text text, what;
    int start;
    bool ignoreCase;
    int expected;
};

TEST(TextFind, TableOfCases)
{
    const FindCase cases[] = {
        {"abcabc", "c", 1, false, 3},       {"abcabc", "c", 4, false, 6},
        {"abcabc", "c", 7, false, -1},      {"abcabc", "x", 1, false, -1},
        {"abc", "", 1, false, -1},          {"", "a", 1, false, -1},
        {"abc", "a", 0, false, 1},          {kTrailA, "A", 1, false, -1},  // never on a trail byte
        {kTrailA + "A", "A", 1, false, 3},  {"x" + kTrailA1 + "\xA1", "\xA1\xA1", 1, false, -1},
        {"ABC", "b", 1, true, 2},           {"abc", "B", 1, false, -1},
        {kTrailA, "a", 1, true, -1},         // trail byte never folded
        {"\x81\x61", kTrailA, 1, true, -1},  // double-byte characters exact
        {"HTTPS://x", "https", 1, true, 1}, {"a.b.c", ".", 3, false, 4},
    };
    for (const auto& c : cases) {
        int got = c.ignoreCase ? FindNoCase(c.text, c.what, c.start) : Find(c.text, c.what, c.start);
        EXPECT_EQ(got, c.expected) << "text=" << c.text << " what=" << c.what << " start=" << c.start;
    }
}

TEST(TextTrim, SpacesAndFullWidthSpaceAtBothEndsOnly)
{
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim(kFullWidthSpace + " a" + kFullWidthSpace), "a");
    EXPECT_EQ(Trim("\ta\r\n"), "\ta\r\n");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    // A trailing A1 A1 made of a trail byte and a lone lead byte is no space.
    EXPECT_EQ(Trim(kTrailA1 + "\xA1"), kTrailA1 + "\xA1");
    EXPECT_EQ(Trim("x" + kTrailA1 + kFullWidthSpace), "x" + kTrailA1);
    EXPECT_EQ(RemoveSpaces(" a = 1" + kFullWidthSpace + "b"), "a=1b");
}

TEST(TextParts, LengthsOfZeroOrLessAndCutsAtTheEnds)
{
    EXPECT_EQ(Left("abcdef", 2), "ab");
    EXPECT_EQ(Left("abc", 0), "");
    EXPECT_EQ(Left("abc", -1), "");
    EXPECT_EQ(Left("abc", 10), "abc");
    EXPECT_EQ(Right("abcdef", 2), "ef");
    EXPECT_EQ(Right("abc", 0), "");
    EXPECT_EQ(Right("abc", 10), "abc");
    EXPECT_EQ(Middle("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Middle("abcdef", 5, 10), "ef");
    EXPECT_EQ(Middle("abcdef", 7, 1), "");
    EXPECT_EQ(Middle("abcdef", 2, 0), "");
}

TEST(TextSplit, EmptyPiecesInsideStayOneTrailingEmptyPieceIsDropped)
{
    using V = std::vector<Text>;
    EXPECT_EQ(Split("a;b;c", ";"), (V{"a", "b", "c"}));
    EXPECT_EQ(Split("a;;c", ";"), (V{"a", "", "c"}));
    EXPECT_EQ(Split("a;b;", ";"), (V{"a", "b"}));
    EXPECT_EQ(Split("a;;", ";"), (V{"a", ""}));
    EXPECT_EQ(Split(";a", ";"), (V{"", "a"}));
    EXPECT_EQ(Split(";", ";"), (V{""}));
    EXPECT_EQ(Split("", ";"), V{});
    EXPECT_EQ(Split("a; b; c", "; "), (V{"a", "b", "c"}));
    // A separator byte inside a double-byte character does not split it.
    EXPECT_EQ(Split(kTrailA + "A", "A"), (V{kTrailA}));
}

TEST(TextOther, LowerReplaceBytesAndIntegers)
{
    EXPECT_EQ(LowerAscii("AbC" + kTrailA), "abc" + kTrailA);
    EXPECT_EQ(ReplaceAll("a b c", " ", ""), "abc");
    EXPECT_EQ(ReplaceAll(kTrailA + "A", "A", "x"), kTrailA + "x");
    EXPECT_EQ(ReplaceAll("aaa", "", "x"), "aaa");
    EXPECT_EQ(TextOfBytes(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(TextOfBytes("abc"), "abc");
    EXPECT_EQ(ToInt("31"), 31);
    EXPECT_EQ(ToInt("  7,x"), 7);
    EXPECT_EQ(ToInt("-4"), -4);
    EXPECT_EQ(ToInt("x1"), 0);
    EXPECT_EQ(ToInt(""), 0);
    EXPECT_EQ(ToInt("99999999999999"), 2147483647);
}

TEST(TextFindLast, LastOccurrenceOnCharacterBoundaries)
{
    EXPECT_EQ(FindLast("a\\b\\c", "\\"), 4);
    EXPECT_EQ(FindLast("host:80:8080", ":"), 8);
    EXPECT_EQ(FindLast("aaa", "aa"), 2);  // overlapping occurrences count
    EXPECT_EQ(FindLast("abc", "x"), -1);
    EXPECT_EQ(FindLast("abc", ""), -1);
    EXPECT_EQ(FindLast("", "a"), -1);
    // The trail byte of a double-byte character is never a match.
    EXPECT_EQ(FindLast("A" + kTrailA, "A"), 1);
}

TEST(TextEnds, PlainByteComparisons)
{
    EXPECT_TRUE(StartsWith("#HttpOnly_x", "#HttpOnly_"));
    EXPECT_TRUE(StartsWith("abc", ""));
    EXPECT_FALSE(StartsWith("ab", "abc"));
    EXPECT_TRUE(EndsWith("sid=deleted", "=deleted"));
    EXPECT_TRUE(EndsWith("a.example.com", ".example.com"));
    EXPECT_FALSE(EndsWith("example.com", ".example.com"));
    EXPECT_TRUE(EndsWith("abc", ""));
    EXPECT_FALSE(EndsWith("", "a"));
}

TEST(TextTrimBlanks, GivenAsciiBytesAtBothEndsOnly)
{
    EXPECT_EQ(TrimBlanks(" \ta b\t "), "a b");
    EXPECT_EQ(TrimBlanks("a\r"), "a\r");
    EXPECT_EQ(TrimBlanks(" a\r\t", " \t\r"), "a");
    EXPECT_EQ(TrimBlanks(" \t "), "");
    EXPECT_EQ(TrimBlanks(""), "");
    // Unlike Trim, the full-width space stays.
    EXPECT_EQ(TrimBlanks(kFullWidthSpace + "a"), kFullWidthSpace + "a");
}

TEST(TextConversion, CodePage936RoundTrip)
{
    EXPECT_EQ(texts::kSigned, "\xD2\xD1\xC7\xA9\xCA\xD5");  // 已签收
    EXPECT_EQ(Utf8FromGbk(texts::kSigned), "已签收");
    EXPECT_EQ(GbkFromUtf8("abc"), "abc");
    EXPECT_EQ(GbkFromUtf8("€"), "\x80");
    EXPECT_EQ(Utf8FromGbk("\x80"), "€");
    EXPECT_EQ(GbkFromUtf8(""), "");
    EXPECT_EQ(Utf8FromGbk(""), "");
}

TEST(TextConversion, WhatHasNoCodeIsWrittenAsAQuestionMarkNotDropped)
{
    const struct {
        std::string utf8;
        Text gbk;
    } toGbk[] = {
        {"bj\xC3\xB6rn", "bj?rn"},                      // "ö" has no code in 936
        {"\xE5\xB0\x8F\xF0\x9F\x98\x80", "\xD0\xA1?"},  // "小" and an emoji
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "??"},     // one "?" per character
        {"a\xFF"
         "b",
         "a?b"},  // a byte that is no UTF-8
    };
    for (const auto& c : toGbk) EXPECT_EQ(GbkFromUtf8(c.utf8), c.gbk) << c.utf8;

    const struct {
        Text gbk;
        std::string utf8;
    } toUtf8[] = {
        {"bj?rn", "bj?rn"},
        {"a\x81", "a?"},  // a lead byte without its trail byte
        {"\xFF"
         "A",
         "?A"},  // 0xFF begins no character
        {"\x81\x20"
         "b",
         "? b"},  // no trail byte: the next byte is read afresh
    };
    for (const auto& c : toUtf8) EXPECT_EQ(Utf8FromGbk(c.gbk), c.utf8) << c.gbk;

    // A nick with such a character keeps its length in the caption.
    const Text nick = GbkFromUtf8("bj\xC3\xB6rn\xF0\x9F\x98\x80");
    EXPECT_EQ(nick, "bj?rn?");
    EXPECT_EQ(Utf8FromGbk(nick), "bj?rn?");
    EXPECT_EQ(Utf8FromGbkMarkingInvalid("a\x81"), Utf8FromGbk("a\x81"));
}

// 0x80 (the euro sign) and 0xFF are characters of one byte; 0x81 to 0xFE
// lead a double-byte character.
TEST(TextLeadBytes, OnlyBytesFrom81ToFELeadADoubleByteCharacter)
{
    EXPECT_FALSE(IsLeadByte(0x7F));
    EXPECT_FALSE(IsLeadByte(0x80));
    EXPECT_TRUE(IsLeadByte(0x81));
    EXPECT_TRUE(IsLeadByte(0xFE));
    EXPECT_FALSE(IsLeadByte(0xFF));

    const Text euro = "\x80";
    const struct {
        Text text, what;
        int expected;
    } finds[] = {
        {euro + "A", "A", 2},
        {"\xFF"
         "A",
         "A", 2},
        {"\x81"
         "A",
         "A", -1},
        {"\xFE"
         "A",
         "A", -1},
        {euro + kTrailA1 + "\xA1", "\xA1\xA1", -1},
        {euro + texts::kOrderClosed, texts::kOrderClosed, 2},
        {"\xFF" + texts::kOrderClosed, texts::kOrderClosed, 2},
        {euro + euro + "x", "x", 3},
    };
    for (const auto& c : finds) EXPECT_EQ(Find(c.text, c.what), c.expected) << c.text;

    // A page with a euro sign before the closed-order text.
    const Text page = "<p>" + euro + "12</p><div>" + texts::kOrderClosed + "</div>";
    EXPECT_TRUE(Contains(page, texts::kOrderClosed));
    EXPECT_EQ(FindLast(euro + "A", "A"), 2);
    EXPECT_EQ(FindNoCase(euro + "A", "a"), 2);

    using V = std::vector<Text>;
    EXPECT_EQ(Split(euro + ";" + "\xFF;b", ";"), (V{euro, "\xFF", "b"}));
    EXPECT_EQ(Split("\x81;b", ";"), (V{"\x81;b"}));
    EXPECT_EQ(Trim(euro + kFullWidthSpace), euro);
    EXPECT_EQ(Trim("\xFF" + kFullWidthSpace), "\xFF");
    EXPECT_EQ(RemoveSpaces(euro + kFullWidthSpace + "a"), euro + "a");
    EXPECT_EQ(LowerAscii(euro + "A\xFF"
                                "B"),
              euro +
                  "a\xFF"
                  "b");
    EXPECT_EQ(ReplaceAll(euro + "A", "A", "x"), euro + "x");
    EXPECT_EQ(Middle(euro + texts::kOrderClosed, Find(euro + texts::kOrderClosed, texts::kOrderClosed),
                     static_cast<int>(texts::kOrderClosed.size())),
              texts::kOrderClosed);
}

}  // namespace
