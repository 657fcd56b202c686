#include <gtest/gtest.h>

#include "platform/text.h"
#include "web/url_split.h"

namespace {

struct AddressCase {
    const char* url;
    const char* host;
    const char* hostWithPort;
    const char* lastTwoLabels;
    int port;
    const char* path;
};

const AddressCase kAddressCases[] = {
    {"https://Shop.Mall.Example:8443/Item?id=1", "shop.mall.example", "shop.mall.example:8443",
     "mall.example", 8443, "/Item?id=1"},
    {"HTTPS://a.mall.example", "a.mall.example", "a.mall.example", "mall.example", 443, "/"},
    {"a.mall.example/x", "a.mall.example", "a.mall.example", "mall.example", 80, "/x"},
    {"http://localhost:8080", "localhost", "localhost:8080", "localhost", 8080, "/"},
    {"http://q:/x", "q", "q:", "q", 0, "/x"},
    // "http://" inside the query of an address that does not begin with
    // "https://": the host comes after that inner occurrence.
    {"ftp://files.example/get?from=http://Inner.Example/y", "inner.example", "inner.example", "inner.example",
     80, "/y"},
    {"", "", "", "", 80, "/"},
    {"http://A.B.Market.Localhost:8917/Trade/List.htm?X=Y#Top", "a.b.market.localhost",
     "a.b.market.localhost:8917", "market.localhost", 8917, "/Trade/List.htm?X=Y#Top"},
    {"https://shop.example:99999999999/", "shop.example", "shop.example:99999999999", "shop.example",
     2147483647, "/"},
    {"http://h.example:12ab/", "h.example", "h.example:12ab", "h.example", 12, "/"},
    {"http://h.example: 5/", "h.example", "h.example: 5", "h.example", 0, "/"},
    {"https://a..example/", "a..example", "a..example", ".example", 443, "/"},
    {"http://example./", "example.", "example.", "example.", 80, "/"},
};

class AddressSplitting : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressSplitting, GivesHostPortAndPath)
{
    const AddressCase& c = GetParam();
    EXPECT_EQ(HostOfUrl(c.url), c.host);
    EXPECT_EQ(HostOfUrl(c.url, false, true), c.hostWithPort);
    EXPECT_EQ(HostOfUrl(c.url, true), c.lastTwoLabels);
    EXPECT_EQ(PortOfUrl(c.url), c.port);
    EXPECT_EQ(PathOfUrl(c.url), c.path);
}

INSTANTIATE_TEST_SUITE_P(Table, AddressSplitting, ::testing::ValuesIn(kAddressCases));

TEST(AddressSplitting, LastTwoLabelsAreTakenBeforeThePortIsCut)
{
    EXPECT_EQ(HostOfUrl("http://a.b.example:81/", true, true), "b.example:81");
    EXPECT_EQ(HostOfUrl("http://a.b.example:81/", true, false), "b.example");
    // The port's dot-free text counts as part of the last label.
    EXPECT_EQ(HostOfUrl("http://a.b.example:8.1/", true, true), "example:8.1");
}

TEST(AddressSplitting, HttpsCountsOnlyAtTheStart)
{
    // Not at the start: the address gets "http://" in front, which then
    // precedes the "https://" inside.
    EXPECT_EQ(HostOfUrl("x https://a.example/", false, true), "x https:");
    EXPECT_EQ(HostOfUrl("x https://a.example/"), "x https");
    EXPECT_EQ(PortOfUrl("x https://a.example/"), 0);
}

TEST(AddressSplitting, DoubleByteCharactersAreNotLowerCasedOrSplit)
{
    // 0xC1 0x41 is one character whose trail byte is an ASCII "A": it stays,
    // and a "/" never matches inside such a character.
    const platform::Text host =
        "http://\xC1"
        "A.Example/\xB5\xC4";
    EXPECT_EQ(HostOfUrl(host),
              "\xC1"
              "A.example");
    EXPECT_EQ(PathOfUrl(host), "/\xB5\xC4");
    const platform::Text gbkHost = platform::GbkFromUtf8("http://店铺.例子/路径");
    EXPECT_EQ(HostOfUrl(gbkHost), platform::GbkFromUtf8("店铺.例子"));
    EXPECT_EQ(PathOfUrl(gbkHost), platform::GbkFromUtf8("/路径"));
}

TEST(AddressSplitting, PathSearchStartsAtTheHostIgnoringCase)
{
    // The host is found in the address as written, in any letter case, and
    // the path starts at the first "/" after it.
    EXPECT_EQ(PathOfUrl("HTTP://WWW.EXAMPLE/A/B"), "/A/B");
    // A host that also occurs in the scheme is found there first.
    EXPECT_EQ(PathOfUrl("http://h/x"), "//h/x");
}

struct BetweenCase {
    const char* text;
    const char* start;
    const char* end;
    const char* expected;
};

const BetweenCase kBetweenCases[] = {
    {"<a>x</a>", "<a>", "</a>", "x"},
    {"<a></a>", "<a>", "</a>", ""},
    {"</a> then <a>", "<a>", "</a>", ""},  // end marker only before the start marker
    {"[1] [2]", "[", "]", "1"},            // first start, first end after it
    {"k=v;k=w;", "k=", ";", "v"},
    {"abc", "x", "c", ""},       // start marker missing
    {"abc", "a", "x", ""},       // end marker missing
    {"abc", "a", "", ""},        // empty end marker
    {"abc", "", "c", ""},        // empty start marker
    {"abc", "c", "c", ""},       // nothing after the start marker
    {"Key=1", "key=", "1", ""},  // case-sensitive
    {"aXbXc", "X", "X", "b"},
};

class TextBetweenMarkers : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(TextBetweenMarkers, CutsTheFirstSpan)
{
    const BetweenCase& c = GetParam();
    EXPECT_EQ(TextBetween(c.text, c.start, c.end), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TextBetweenMarkers, ::testing::ValuesIn(kBetweenCases));

TEST(TextBetweenMarkers, StepsOverDoubleByteCharacters)
{
    // The end marker "A" (0x41) stands as the trail byte of 0xC1 0x41 first;
    // only the free-standing "A" counts.
    EXPECT_EQ(TextBetween("<\xC1"
                          "Ab"
                          "A>",
                          "<", "A"),
              "\xC1"
              "Ab");
}

}  // namespace
