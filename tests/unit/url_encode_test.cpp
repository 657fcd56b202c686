#include <gtest/gtest.h>

#include <string>

#include "actions/url_encode.h"

namespace {

using namespace std::string_literals;

struct EncodingCase {
    std::string input;
    std::string expected;
};

class UrlEncodeOfBytes : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(UrlEncodeOfBytes, GivesTheExpectedEscapes)
{
    EXPECT_EQ(UrlEncode(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlEncodeOfBytes,
    ::testing::Values(EncodingCase{"a b/c", "a%20b%2Fc"},
                      // The letter after the third byte of a UTF-8 character goes with it.
                      EncodingCase{"\xE4\xB8\xAD"
                                   "a",
                                   "%E4%B8%AD%61"},
                      EncodingCase{".-_", ".-_"}, EncodingCase{"AZaz09", "AZaz09"}, EncodingCase{"~", "%7E"},
                      EncodingCase{"*", "%2A"}, EncodingCase{"+%&=", "%2B%25%26%3D"},
                      EncodingCase{"\x7F"
                                   "a",
                                   "%7F%61"},
                      EncodingCase{"ab\xD6", "ab%D6"}, EncodingCase{"\xD6\xD0\xD6", "%D6%D0%D6"},
                      EncodingCase{"a\0b"s, "a%00b"}, EncodingCase{"", ""}));

class ToUtf8OfCodePage936 : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(ToUtf8OfCodePage936, GivesTheExpectedBytes)
{
    EXPECT_EQ(ToUtf8(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ToUtf8OfCodePage936,
                         ::testing::Values(EncodingCase{"\xD6\xD0", "\xE4\xB8\xAD"},  // 中
                                           EncodingCase{"abc 123-_", "abc 123-_"}, EncodingCase{"", ""},
                                           EncodingCase{"\x80", "\xE2\x82\xAC"},  // the euro sign
                                           EncodingCase{"\xFF", "?"},             // never a valid byte
                                           EncodingCase{"a\xD6", "a?"},           // lead byte at the end
                                           EncodingCase{"\x81\x30", "?0"},        // lead byte, invalid trail
                                           EncodingCase{"\xFF\xD6\xD0", "?\xE4\xB8\xAD"},
                                           EncodingCase{"\xD6\xD0\0\xD6\xD0"s,
                                                        "\xE4\xB8\xAD"},  // a zero byte ends it
                                           EncodingCase{"\xD6\0\xD0"s, "?"}));

}  // namespace
