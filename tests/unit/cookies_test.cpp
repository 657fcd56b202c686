/*
 * Tests the cookie-item text routines and the store-facing reads and clearing. A parameter table
 * drives MergeCookies, checking its result and what it leaves in both of its arguments. The
 * MarketplaceCookies fixture gives each test a fresh store file and records every write through
 * the write observer, so clearing can be checked write by write and in order. Tests that use the
 * loopback server then check that no later request carries a Cookie header and that only cookies
 * of other domains remain in the store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../support/cookie_store_sandbox.h"
#include "../support/loopback_http_server.h"
#include "platform/cookie_jar.h"
#include "platform/text.h"
#include "web/cookies.h"
#include "web/fetch_page.h"

namespace {

using platform::Text;

// One merge: the two inputs and the expected text of the result, which MergeCookies also leaves in
// the older variable.
struct MergeCase {
    const char* older;
    const char* newer;
    const char* merged;
    // The newer text is rewritten with plain ";" separators, so "b=3; c=4" comes back as
    // "b=3;c=4".
    const char* newerAfter;  // the newer variable after the merge
};

// Worked example for the first row: newer items b=3 and c=4 come first, then a=1 because no newer
// item is named a, while b=2 is dropped because b is.
const MergeCase kMergeCases[] = {
    {"a=1; b=2", "b=3; c=4", "b=3; c=4; a=1", "b=3;c=4"},
    {"a=1", "a=deleted", "", "a=deleted"},
    {"", "", "", ""},
    {"", "a=1;a=1", "a=1", "a=1;a=1"},           // the same item twice: once
    {"", "a=1;a=2", "a=1; a=2", "a=1;a=2"},      // same name, different items: both
    {"a = 1", "", "a=1", ""},                    // spaces inside items go
    {"a=1;a=2", "", "a=1", ""},                  // of older items with one name only the first
    {"a=1;;b=2", "", "a=1; ; b=2", ""},          // an empty item between separators remains
    {"a=1;", "", "a=1", ""},                     // nothing after a final separator
    {"x=deleted; y=2", "", "y=2", ""},           // deleted items are left out
    {"flag; a=1", "flag", "flag; a=1", "flag"},  // an item without "=" is all name
    {"\xA1\xA1"
     "a=1\xA1\xA1",
     "", "a=1", ""},                    // full-width spaces go too
    {"a=1", "A=2", "A=2; a=1", "A=2"},  // names compare case-sensitively
    {"     ", "   ", "", ""},           // a blank buffer merges to nothing
};

// Runs once for each row of kMergeCases.
class CookieMerging : public ::testing::TestWithParam<MergeCase> {};

TEST_P(CookieMerging, NewerItemsFirstAndOlderOnlyForNewNames)
{
    // Both inputs are copied into Text because MergeCookies writes back into its arguments.
    const MergeCase& c = GetParam();
    Text older = c.older;
    Text newer = c.newer;
    EXPECT_EQ(MergeCookies(older, newer), c.merged);
    EXPECT_EQ(older, c.merged);
    EXPECT_EQ(newer, c.newerAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, CookieMerging, ::testing::ValuesIn(kMergeCases));

// The name stops at the first "=" and is trimmed of ordinary and full-width spaces, so " a =1=2"
// gives "a", an item without "=" is all name, and "=v" has an empty name.
TEST(CookieItems, NameIsTheTrimmedTextBeforeTheFirstEquals)
{
    EXPECT_EQ(CookieName("a=1"), "a");
    EXPECT_EQ(CookieName(" a =1=2"), "a");
    EXPECT_EQ(CookieName("flag"), "flag");
    EXPECT_EQ(CookieName("=v"), "");
    EXPECT_EQ(CookieName("\xA1\xA1"
                         "n\xA1\xA1"
                         "=v"),
              "n");
}

TEST(CookieItems, ListRoutines)
{
    const std::vector<Text> items = {"a=1", "b=2", "b=3", "flag"};
    EXPECT_TRUE(HasCookieNamed(items, "b"));
    EXPECT_TRUE(HasCookieNamed(items, "flag"));
    EXPECT_FALSE(HasCookieNamed(items, "B"));
    EXPECT_FALSE(HasCookieNamed(items, "1"));
    EXPECT_FALSE(HasCookieNamed({}, ""));
    // Positions count from one: "b=2" is the second element, so 2, and -1 means no item matches
    // the whole text.
    EXPECT_EQ(IndexOfItem(items, "b=2"), 2);
    EXPECT_EQ(IndexOfItem(items, "b"), -1);
    EXPECT_EQ(IndexOfItem({}, ""), -1);
    // The first of each repeated item is kept, and the comparison is case-sensitive, so "A=1"
    // survives next to "a=1".
    EXPECT_EQ(RemoveDuplicateItems("a=1; b=2; a=1; A=1; b=2", "; "), "a=1; b=2; A=1");
    EXPECT_EQ(RemoveDuplicateItems("x|x|y", "|"), "x|y");
    EXPECT_EQ(RemoveDuplicateItems("", "; "), "");
}

TEST(CookieItems, DeletedCookieDataIsWrittenExactly)
{
    // The exact text clearing writes, whose expiry lies in the past so the store drops the cookie.
    EXPECT_EQ(DeletedCookieData, "deleted; expires=Fri, 1-Jan-1999 1:1:1 GMT; path=/;");
}

// The store side: what the reads return and what clearing writes.
class MarketplaceCookies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from an empty store file, so cookies from one test never reach another.
        test_support::FreshCookieStoreFile();
        platform::SetCookieWriteObserver([this](const Text& url, const Text& name, const Text& data) {
            writes_.emplace_back(url, name, data);
        });
    }
    // The observer is removed so that no later test writes into a vector of a destroyed fixture.
    void TearDown() override { platform::SetCookieWriteObserver(nullptr); }

    // Each recorded write as its address, cookie name and data, in call order.
    std::vector<std::tuple<Text, Text, Text>> writes_;
};

TEST_F(MarketplaceCookies, ReadIncludesHttpOnlyCookiesAfterTheOtherRead)
{
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "plain", "1; path=/"));
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "secret", "2; path=/; HttpOnly"));
    // A cookie of another host, which the read for market.localhost must leave out.
    ASSERT_TRUE(platform::InternetSetCookie("http://other.localhost", "foreign", "3; path=/"));
    Text cookies = ReadBrowserCookies("market.localhost");
    std::vector<Text> items = platform::Split(cookies, "; ");
    EXPECT_EQ(items.size(), 2u) << cookies;
    // Greater than zero means found, since positions start at one.
    EXPECT_GT(IndexOfItem(items, "plain=1"), 0) << cookies;
    EXPECT_GT(IndexOfItem(items, "secret=2"), 0) << cookies;
}

TEST_F(MarketplaceCookies, ReadsTakeEveryCookieHoweverManyBytesTheyNeed)
{
    // Two HttpOnly values of 1600 bytes make more than 3200 bytes, while the first read holds only
    // "small=1".
    const Text big(1600, 'x');
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "small", "1"));
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "h1", big + "; HttpOnly"));
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "h2", big + "; HttpOnly"));
    // Only the read with HttpOnly cookies needs more than 3000 bytes.
    std::vector<Text> items = platform::Split(ReadBrowserCookies("market.localhost"), "; ");
    EXPECT_EQ(std::set<Text>(items.begin(), items.end()),
              (std::set<Text>{"small=1", "h1=" + big, "h2=" + big}));
    // Now both reads do.
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "p1", big));
    // With p1 and p2 the read without HttpOnly cookies also passes 3000 bytes.
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "p2", big));
    items = platform::Split(ReadBrowserCookies("market.localhost"), "; ");
    EXPECT_EQ(std::set<Text>(items.begin(), items.end()),
              (std::set<Text>{"small=1", "h1=" + big, "h2=" + big, "p1=" + big, "p2=" + big}));
}

TEST_F(MarketplaceCookies, ClearingWritesTwoCookiesPerItemPlainFirst)
{
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "a", "1"));
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "h", "2; HttpOnly"));
    // An empty name gives an item with no "=", read back as "flag", so clearing has to write it
    // under the name "flag".
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "", "flag"));
    // Split on ";" alone leaves a leading space on later items; CookieName trims it.
    const std::vector<Text> items = platform::Split(ReadBrowserCookies("market.localhost"), ";");
    ASSERT_EQ(items.size(), 3u);
    writes_.clear();

    ClearMarketplaceCookies("market.localhost");

    // The domain attribute follows the final ";" of the deleted data after one space.
    const Text domainData = DeletedCookieData + " domain=market.localhost";
    // Two writes for each item: plain data at even positions, the domain variant right after, in
    // the order the items were read.
    ASSERT_EQ(writes_.size(), 2 * items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Text name = CookieName(items[i]);
        EXPECT_EQ(writes_[2 * i], std::make_tuple(Text("http://market.localhost"), name, DeletedCookieData));
        EXPECT_EQ(writes_[2 * i + 1], std::make_tuple(Text("http://market.localhost"), name, domainData));
    }
    // Once every item is overwritten, the read for the domain comes back empty.
    EXPECT_EQ(ReadBrowserCookies("market.localhost"), "");
}

TEST_F(MarketplaceCookies, ClearingWithoutCookiesWritesNothing)
{
    ASSERT_TRUE(platform::InternetSetCookie("http://other.localhost", "a", "1"));
    writes_.clear();
    ClearMarketplaceCookies("market.localhost");
    EXPECT_TRUE(writes_.empty());
    // Only the cookie of the other host is left, untouched.
    EXPECT_EQ(platform::StoredCookies().size(), 1u);
}

TEST_F(MarketplaceCookies, AfterClearingNoRequestCarriesAMarketplaceCookie)
{
    using test_support::HttpRequestRecord;
    using test_support::ServedReply;
    // The sign-in reply sets a host-only cookie, a domain-wide HttpOnly one and one limited to
    // /trade, so clearing has to reach all three kinds.
    test_support::LoopbackHttpServer server([](const HttpRequestRecord& request) {
        ServedReply reply;
        if (request.target == "/sign-in") {
            reply.headers = {{"Set-Cookie", "host_only=1; Path=/"},
                             {"Set-Cookie", "session=2; Domain=market.localhost; Path=/; HttpOnly"},
                             {"Set-Cookie", "deep=3; Path=/trade"}};
        }
        reply.body = "ok";
        return reply;
    });
    const std::string port = ":" + std::to_string(server.Port());
    ASSERT_EQ(FetchPage("http://login.market.localhost" + port + "/sign-in"), "ok");
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "safe", "4; path=/; secure"));
    ASSERT_TRUE(platform::InternetSetCookie("http://other.localhost", "keep", "5"));
    // Three from the sign-in plus the secure cookie and the one for other.localhost.
    ASSERT_EQ(platform::StoredCookies().size(), 5u);

    ClearMarketplaceCookies("market.localhost");

    ASSERT_EQ(FetchPage("http://login.market.localhost" + port + "/trade/x"), "ok");
    // The /trade path and a sibling sub-host would each receive one of the three if it had
    // survived.
    ASSERT_EQ(FetchPage("http://shop.market.localhost" + port + "/"), "ok");
    for (const HttpRequestRecord& request : server.Requests()) {
        // The sign-in request comes before any cookie is set, so it is not checked.
        if (request.target == "/sign-in") continue;
        EXPECT_EQ(request.CountHeaders("Cookie"), 0) << request.raw;
    }
    const std::vector<platform::Cookie> left = platform::StoredCookies();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "keep");
}

TEST_F(MarketplaceCookies, ClearingRemovesASignInLongerThanTheReadBuffers)
{
    using test_support::HttpRequestRecord;
    using test_support::ServedReply;
    // Nine cookies of some 560 bytes, three of them HttpOnly: each of the two
    // reads needs well over 3000 bytes.
    const Text value(550, 'v');
    std::vector<Text> names;
    // Every third cookie, numbers 0, 3 and 6, is set HttpOnly.
    for (int i = 0; i < 9; ++i) names.push_back("sign_in_" + std::to_string(i));
    test_support::LoopbackHttpServer server([&](const HttpRequestRecord& request) {
        ServedReply reply;
        if (request.target == "/sign-in") {
            for (size_t i = 0; i < names.size(); ++i) {
                reply.headers.push_back({"Set-Cookie", names[i] + "=" + value +
                                                           "; Domain=market.localhost; Path=/" +
                                                           (i % 3 == 0 ? "; HttpOnly" : "")});
            }
        }
        // The server echoes the Cookie header it received, so the page body shows which cookies a
        // request carried.
        reply.body = request.Header("Cookie");
        return reply;
    });
    const std::string port = ":" + std::to_string(server.Port());
    FetchPage("http://login.market.localhost" + port + "/sign-in");
    ASSERT_TRUE(platform::InternetSetCookie("http://other.localhost", "keep", "1"));
    ASSERT_EQ(platform::StoredCookies().size(), names.size() + 1);
    // Over 3000 bytes echoed shows the whole sign-in travels with a request before clearing.
    ASSERT_GT(platform::TextOfBytes(FetchPage("http://trade.market.localhost" + port + "/echo")).size(),
              3000u);
    writes_.clear();

    ClearMarketplaceCookies("market.localhost");

    // Every cookie was overwritten with the expired data.
    for (const Text& name : names) {
        // Only the plain deleted write is sought, since its presence is enough to expire the
        // cookie.
        EXPECT_NE(std::find(writes_.begin(), writes_.end(),
                            std::make_tuple(Text("http://market.localhost"), name, DeletedCookieData)),
                  writes_.end())
            << name;
    }
    // An empty echo means no sign-in cookie survived clearing.
    EXPECT_EQ(platform::TextOfBytes(FetchPage("http://trade.market.localhost" + port + "/echo")), "");
    const std::vector<platform::Cookie> left = platform::StoredCookies();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "keep");
}

}  // namespace
