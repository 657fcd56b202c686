/*
 * Tests the cookie store reached through InternetSetCookie, InternetGetCookie(Ex), StoredCookies
 * and SetCookieStoreFile, which keeps its cookies in a file in libcurl's Netscape format. Writes
 * take the attributes of a Set-Cookie line, and reads pick the cookies whose domain, host and path
 * reach the address. Each write saves the file, and setting the file again reloads it the way a
 * new start of the program would, keeping only cookies that carry an expiry. Changes reported by
 * the browser pane through MirrorCookieAdded and MirrorCookieRemoved are merged without being told
 * back to a change listener, and without undoing the store's newer values. Every test starts from
 * the empty file that FreshCookieStoreFile gives.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "../support/cookie_store_sandbox.h"
#include "../support/loopback_http_server.h"
#include "platform/cookie_jar.h"
#include "web/fetch_page.h"

namespace {

using platform::Cookie;
using platform::Text;

// The read as the program makes it: a blank buffer of 3000 bytes, the text
// up to the zero byte afterwards.
Text Read(const Text& url, bool withHttpOnly = true)
{
    Text buffer(3000, ' ');
    unsigned long size = 3000;
    // Passing kInternetCookieHttpOnly is what lets HttpOnly cookies into the read; the plain
    // InternetGetCookie call leaves them out.
    bool ok = withHttpOnly ? platform::InternetGetCookieEx(url, "", buffer.data(), &size,
                                                           platform::kInternetCookieHttpOnly)
                           : platform::InternetGetCookie(url, "", buffer.data(), &size);
    return ok ? platform::TextOfBytes(buffer) : Text("<none>");
}

// Returns the first cookie with that name. The pointer points into the caller's vector and is
// valid only while that vector lives.
const Cookie* Find(const std::vector<Cookie>& cookies, const Text& name)
{
    for (const Cookie& c : cookies) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

class CookieStore : public ::testing::Test {
protected:
    // The path is kept so tests can read the file back or reload the store from it.
    void SetUp() override { file_ = test_support::FreshCookieStoreFile(); }
    std::string file_;
};

TEST_F(CookieStore, WriteTakesTheAttributesOfASetCookieLine)
{
    // With no path attribute, the path is the address's folder: "/trade/list.htm" gives "/trade".
    // Attribute names are matched in any case.
    ASSERT_TRUE(platform::InternetSetCookie("http://a.market.localhost/trade/list.htm", "n",
                                            "v; expires=Thu, 1-Jan-2099 1:1:1 GMT; HttpOnly; secure"));
    // A domain attribute with capitals and a leading dot is stored in lower case without the dot
    // and not host-only. max-age=60 becomes an absolute time about 60 s from now.
    ASSERT_TRUE(platform::InternetSetCookie("http://a.market.localhost/x", "d",
                                            "w; path=/; domain=.Market.Localhost; max-age=60"));
    const std::vector<Cookie> cookies = platform::StoredCookies();
    const Cookie* n = Find(cookies, "n");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->domain, "a.market.localhost");
    EXPECT_TRUE(n->hostOnly);
    EXPECT_EQ(n->path, "/trade");  // the default path: the address's folder
    EXPECT_TRUE(n->httpOnly);
    EXPECT_TRUE(n->secure);
    std::tm when{};
    // tm_year counts from 1900, so 199 is 2099. tm_mon stays 0 (January) from the value
    // initialisation, and timegm reads the fields as UTC.
    when.tm_year = 199;
    when.tm_mday = 1;
    when.tm_hour = when.tm_min = when.tm_sec = 1;
    EXPECT_EQ(n->expires, static_cast<long long>(timegm(&when)));
    const Cookie* d = Find(cookies, "d");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->domain, "market.localhost");
    EXPECT_FALSE(d->hostOnly);
    EXPECT_NEAR(static_cast<double>(d->expires), static_cast<double>(std::time(nullptr) + 60), 5.0);
}

TEST_F(CookieStore, RejectsWritesItCannotFile)
{
    // Refused: a domain attribute that does not cover the host, an empty name, and an empty
    // address. None of them leaves a cookie behind.
    EXPECT_FALSE(platform::InternetSetCookie("http://a.market.localhost/", "x", "1; domain=other.localhost"));
    EXPECT_FALSE(platform::InternetSetCookie("http://a.market.localhost/", "", ""));
    EXPECT_FALSE(platform::InternetSetCookie("", "x", "1"));
    EXPECT_TRUE(platform::StoredCookies().empty());
}

TEST_F(CookieStore, ReadsFollowTheAddressAndTheHttpOnlyFlag)
{
    platform::InternetSetCookie("http://market.localhost/", "top", "1; path=/");
    platform::InternetSetCookie("http://a.market.localhost/", "sub", "2; path=/");
    platform::InternetSetCookie("http://a.market.localhost/", "wide", "3; path=/; domain=market.localhost");
    platform::InternetSetCookie("http://a.market.localhost/", "deep", "4; path=/trade/list");
    platform::InternetSetCookie("http://a.market.localhost/", "hidden", "5; path=/; httponly");
    platform::InternetSetCookie("http://elsewhere.localhost/", "far", "6; path=/");

    // The domain's read holds everything that belongs to it.
    EXPECT_EQ(Read("http://market.localhost"), "deep=4; top=1; sub=2; wide=3; hidden=5");
    EXPECT_EQ(Read("http://market.localhost", false), "deep=4; top=1; sub=2; wide=3");
    // A host's read: its own, the domain's that reach it, not its siblings'.
    EXPECT_EQ(Read("http://b.market.localhost/trade"), "wide=3");
    EXPECT_EQ(Read("http://nothing.localhost/"), "<none>");

    Text small(10, ' ');
    unsigned long size = 10;
    EXPECT_FALSE(platform::InternetGetCookieEx("http://market.localhost", "", small.data(), &size,
                                               platform::kInternetCookieHttpOnly));
    EXPECT_EQ(small, Text(10, ' '));  // a buffer that is too small stays as it was
    // 39 is the 38 characters of "deep=4; top=1; sub=2; wide=3; hidden=5" plus the zero byte. The
    // size is reported even though nothing was copied.
    EXPECT_EQ(size, 39u);             // the bytes needed, the zero byte included
}

TEST_F(CookieStore, ExpiredWriteRemovesTheNamedCookiesOfTheAddress)
{
    platform::InternetSetCookie("http://a.market.localhost/", "sid", "1; path=/trade");
    platform::InternetSetCookie("http://a.market.localhost/", "sid",
                                "2; path=/; domain=market.localhost; HttpOnly");
    platform::InternetSetCookie("http://elsewhere.localhost/", "sid", "3");
    platform::InternetSetCookie("http://market.localhost/", "other", "4");

    // An expired write removes every sid the address reaches as a domain read. Here that is the
    // host-only one on a under /trade and the domain one, though the write names path "/". The sid
    // of elsewhere.localhost and the other name stay.
    ASSERT_TRUE(platform::InternetSetCookie("http://market.localhost", "sid",
                                            "deleted; expires=Fri, 1-Jan-1999 1:1:1 GMT; path=/;"));
    const std::vector<Cookie> left = platform::StoredCookies();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(Find(left, "sid")->domain, "elsewhere.localhost");
    EXPECT_NE(Find(left, "other"), nullptr);
}

TEST_F(CookieStore, FileKeepsTheCookiesInLibcurlsFormat)
{
    platform::InternetSetCookie("http://a.market.localhost/", "sid",
                                "1; path=/; httponly; expires=Thu, 1-Jan-2099 1:1:1 GMT");
    platform::InternetSetCookie("http://a.market.localhost/", "wide",
                                "2; domain=market.localhost; max-age=600");
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("# Netscape HTTP Cookie File\n", 0), 0u) << text.str();
    // Host-only HttpOnly cookies get the "#HttpOnly_" prefix and FALSE in the subdomain column.
    // 4070912461 is the 2099 expiry written at 777, in seconds since 1970.
    EXPECT_NE(text.str().find("#HttpOnly_a.market.localhost\tFALSE\t/\tFALSE\t4070912461\tsid\t1\n"),
              std::string::npos)
        << text.str();
    // A domain cookie is written with a leading dot and TRUE in the subdomain column.
    EXPECT_NE(text.str().find(".market.localhost\tTRUE\t/\tFALSE\t"), std::string::npos) << text.str();

    // An empty file name leaves the store empty. Setting the real file again loads both cookies
    // back from disk.
    platform::SetCookieStoreFile("");
    EXPECT_TRUE(platform::StoredCookies().empty());
    platform::SetCookieStoreFile(file_);
    EXPECT_EQ(platform::StoredCookies().size(), 2u);
}

Text FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The items of a Cookie header, in any order.
std::set<Text> Items(const Text& header)
{
    std::set<Text> items;
    // Split on "; " and gathered into a set, because the order of the header's items is not
    // checked.
    for (const Text& item : platform::Split(platform::TextOfBytes(header), "; ")) items.insert(item);
    return items;
}

// A new start of the program reads the store from the same file again.
void Restart(const std::string& file)
{
    platform::SetCookieStoreFile(file);
}

struct RestartCase {
    const char* data;
    bool survives;
};

// Lets gtest print a case by its Set-Cookie text when an assertion fails.
void PrintTo(const RestartCase& c, std::ostream* out)
{
    *out << c.data;
}

// A browser keeps only cookies with an expiry beyond its end.
const RestartCase kRestartCases[] = {
    {"1; path=/", false},
    {"1; path=/; domain=market.localhost; HttpOnly", false},
    {"1; path=/; max-age=86400", true},
    {"1; path=/; domain=market.localhost; HttpOnly; max-age=86400", true},
    {"1; expires=Thu, 1-Jan-2099 1:1:1 GMT", true},
};

class CookieRestart : public CookieStore, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(CookieRestart, OnlyACookieWithAnExpiryOutlivesTheRun)
{
    ASSERT_TRUE(platform::InternetSetCookie("http://a.market.localhost/", "sid", GetParam().data));
    ASSERT_EQ(platform::StoredCookies().size(), 1u);
    // A session cookie stays in memory but never reaches the file, so after Restart the store
    // holds exactly what the file held.
    EXPECT_EQ(FileText(file_).find("\tsid\t1") != std::string::npos, GetParam().survives) << FileText(file_);

    Restart(file_);
    EXPECT_EQ(platform::StoredCookies().size(), GetParam().survives ? 1u : 0u);
    EXPECT_EQ(Read("http://a.market.localhost/"), GetParam().survives ? Text("sid=1") : Text("<none>"));
}

INSTANTIATE_TEST_SUITE_P(Table, CookieRestart, ::testing::ValuesIn(kRestartCases));

TEST_F(CookieStore, ASessionSignInIsSentForTheWholeRunAndGoneAfterARestart)
{
    using test_support::HttpRequestRecord;
    using test_support::ServedReply;
    // /sign-in sets two session cookies and one with Max-Age. Every reply's body echoes the Cookie
    // header it received, so FetchPage returns what was sent.
    test_support::LoopbackHttpServer server([](const HttpRequestRecord& request) {
        ServedReply reply;
        if (request.target == "/sign-in") {
            reply.headers = {{"Set-Cookie", "cookie2=s; Domain=market.localhost; Path=/; HttpOnly"},
                             {"Set-Cookie", "_nk_=n; Domain=market.localhost; Path=/"},
                             {"Set-Cookie", "remembered=r; Domain=market.localhost; Path=/; Max-Age=86400"}};
        }
        reply.body = request.Header("Cookie");
        return reply;
    });
    const std::string echo = "http://trade.market.localhost:" + std::to_string(server.Port()) + "/echo";
    // Cookies set for the domain by the login host are sent to the trade host.
    FetchPage("http://login.market.localhost:" + std::to_string(server.Port()) + "/sign-in");
    // Other changes to the store, which save its file, keep the session
    // cookies in memory.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Items(FetchPage(echo)), (std::set<Text>{"cookie2=s", "_nk_=n", "remembered=r"}));
        // Each such write saves the file. The loop shows the save does not drop the session
        // cookies from memory.
        ASSERT_TRUE(platform::InternetSetCookie("http://other.localhost/", "n" + std::to_string(i),
                                                "1; max-age=600"));
    }

    Restart(file_);
    EXPECT_EQ(Items(FetchPage(echo)), (std::set<Text>{"remembered=r"}));
    // 4 is remembered plus the three cookies n0, n1 and n2 written for other.localhost.
    EXPECT_EQ(platform::StoredCookies().size(), 4u);
}

TEST_F(CookieStore, SessionCookiesInAFileOfAnOlderVersionAreNotLoaded)
{
    {
        // Lines with expiry 0 are session cookies. A loaded file's session lines are dropped, and
        // only the line with a real expiry is kept.
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out << "# Netscape HTTP Cookie File\n"
               "#HttpOnly_.market.localhost\tTRUE\t/\tFALSE\t0\tcookie2\ts\n"
               ".market.localhost\tTRUE\t/\tFALSE\t0\t_nk_\tn\n"
               "a.market.localhost\tFALSE\t/\tFALSE\t4070912461\tkept\tk\n";
    }
    Restart(file_);
    const std::vector<Cookie> cookies = platform::StoredCookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].name, "kept");
    EXPECT_EQ(cookies[0].expires, 4070912461LL);
    // The next save leaves them out of the file as well.
    ASSERT_TRUE(platform::InternetSetCookie("http://a.market.localhost/", "other", "1; max-age=600"));
    EXPECT_EQ(FileText(file_).find("cookie2"), std::string::npos) << FileText(file_);
    EXPECT_EQ(FileText(file_).find("_nk_"), std::string::npos) << FileText(file_);
}

TEST_F(CookieStore, MirrorRemovalOfAnOverwrittenValueIsIgnored)
{
    Cookie c;
    c.domain = "a.market.localhost";
    c.name = "sid";
    c.value = "new";
    platform::MirrorCookieAdded(c);
    Cookie old = c;
    old.value = "old";
    // A removal whose value differs from the stored one is taken as the pane dropping an
    // overwritten value and is ignored. The removal with the matching value at 913 does empty the
    // store.
    platform::MirrorCookieRemoved(old);  // the pane reports the value it replaced
    ASSERT_EQ(platform::StoredCookies().size(), 1u);
    EXPECT_EQ(platform::StoredCookies()[0].value, "new");
    platform::MirrorCookieRemoved(c);
    EXPECT_TRUE(platform::StoredCookies().empty());
}

// The listener hears the store's own writes, including the expired write as a removal of "pane".
// It does not hear the mirrored add, and after RemoveCookieChangeListener it hears nothing.
TEST_F(CookieStore, ListenerHearsOfWritesButNotOfMirroredChanges)
{
    std::vector<Text> heard;
    int token = platform::SetCookieChangeListener(
        [&](const std::vector<Cookie>& added, const std::vector<Cookie>& removed) {
            for (const Cookie& c : added) heard.push_back("+" + c.name);
            for (const Cookie& c : removed) heard.push_back("-" + c.name);
        });
    Cookie fromPane;
    fromPane.domain = "market.localhost";
    fromPane.hostOnly = false;
    fromPane.name = "pane";
    fromPane.value = "1";
    platform::MirrorCookieAdded(fromPane);
    platform::InternetSetCookie("http://market.localhost", "written", "1");
    platform::InternetSetCookie("http://market.localhost", "pane",
                                "deleted; max-age=0; domain=market.localhost");
    platform::RemoveCookieChangeListener(token);
    platform::InternetSetCookie("http://market.localhost", "late", "1");
    EXPECT_EQ(heard, (std::vector<Text>{"+written", "-pane"}));
}

TEST_F(CookieStore, ThePanesEchoesOfToldChangesDoNotSetTheStoreBack)
{
    // The empty listener is only there to be registered; the store's two writes of sid, 1 then 2,
    // are what the pane reports back below.
    int token =
        platform::SetCookieChangeListener([](const std::vector<Cookie>&, const std::vector<Cookie>&) {});
    platform::InternetSetCookie("http://a.market.localhost/", "sid", "1; path=/");
    platform::InternetSetCookie("http://a.market.localhost/", "sid", "2; path=/");
    Cookie told;
    told.domain = "a.market.localhost";
    told.name = "sid";
    auto value = [] {
        std::vector<Cookie> cookies = platform::StoredCookies();
        return cookies.empty() ? Text("<none>") : cookies[0].value;
    };

    // The pane reports what it was told, in order, with the removals of the
    // values it overwrote; the store keeps the newest value throughout.
    told.value = "1";
    platform::MirrorCookieAdded(told);
    EXPECT_EQ(value(), "2");
    platform::MirrorCookieRemoved(told);
    EXPECT_EQ(value(), "2");
    told.value = "2";
    platform::MirrorCookieAdded(told);
    EXPECT_EQ(value(), "2");

    // Changes of the pane's own still count.
    told.value = "3";
    // Value 3 was never written by the store, so it is the pane's own change and is taken. Its
    // removal then empties the store.
    platform::MirrorCookieAdded(told);
    EXPECT_EQ(value(), "3");
    platform::MirrorCookieRemoved(told);
    EXPECT_EQ(value(), "<none>");
    platform::RemoveCookieChangeListener(token);
}

}  // namespace
