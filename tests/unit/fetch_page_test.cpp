#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../support/cookie_store_sandbox.h"
#include "../support/loopback_http_server.h"
#include "platform/cookie_jar.h"
#include "platform/text.h"
#include "web/fetch_page.h"

namespace {

using test_support::HttpRequestRecord;
using test_support::LoopbackHttpServer;
using test_support::ServedReply;

ServedReply Body(std::string body)
{
    ServedReply reply;
    reply.body = std::move(body);
    return reply;
}

class FetchPageTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::FreshCookieStoreFile(); }

    std::string Address(const LoopbackHttpServer& server, const std::string& host, const std::string& path)
    {
        return "http://" + host + ":" + std::to_string(server.Port()) + path;
    }
};

TEST_F(FetchPageTest, SendsTheHeaderBlockInOrderWithTheAddressAsReferer)
{
    LoopbackHttpServer server([](const HttpRequestRecord&) { return Body("fine"); });
    const std::string url = Address(server, "a.market.localhost", "/Call/Query.do?x=1&Y=2");
    ASSERT_EQ(FetchPage(url), "fine");

    ASSERT_EQ(server.Requests().size(), 1u);
    const HttpRequestRecord request = server.Requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/Call/Query.do?x=1&Y=2");
    EXPECT_EQ(request.Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
    EXPECT_EQ(request.Header("Host"), "a.market.localhost:" + std::to_string(server.Port()));
    const std::vector<std::string> block = {
        "Accept: */*",
        "Referer: " + url,
        "Accept-Language: zh-cn",
        "Content-Type: application/x-www-form-urlencoded",
    };
    auto first = std::find(request.headerLines.begin(), request.headerLines.end(), block[0]);
    ASSERT_NE(first, request.headerLines.end()) << request.raw;
    ASSERT_GE(request.headerLines.end() - first, 4) << request.raw;
    EXPECT_EQ(std::vector<std::string>(first, first + 4), block) << request.raw;
    EXPECT_EQ(request.CountHeaders("Accept"), 1);
    EXPECT_EQ(request.CountHeaders("Expect"), 0);
    EXPECT_EQ(request.CountHeaders("Cookie"), 0);
    EXPECT_TRUE(request.body.empty());
}

TEST_F(FetchPageTest, PostSendsTheFormBodyByteForByte)
{
    LoopbackHttpServer server(
        [](const HttpRequestRecord& r) { return Body("got " + std::to_string(r.body.size())); });
    // Code page 936 bytes, a zero-free binary mix and more than 1 KB, so a
    // client that asked for 100-continue would show it.
    std::string form = "action=itemlist&nick=" + platform::GbkFromUtf8("买家小王") + "&q=%E4%B9%B0&";
    for (int i = 1; i < 256; ++i) form += static_cast<char>(i);
    form += std::string(2000, 'z');
    const std::string url = Address(server, "trade.market.localhost", "/trade/itemlist/asyncSold.htm?a=1");
    EXPECT_EQ(FetchPage(url, RequestMethod::Post, form), "got " + std::to_string(form.size()));

    const HttpRequestRecord request = server.Requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, form);
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.CountHeaders("Content-Type"), 1);
    EXPECT_EQ(request.CountHeaders("Expect"), 0);
    EXPECT_EQ(request.Header("Referer"), url);
}

TEST_F(FetchPageTest, GetIgnoresTheFormBody)
{
    LoopbackHttpServer server([](const HttpRequestRecord&) { return Body("x"); });
    FetchPage(Address(server, "a.market.localhost", "/"), RequestMethod::Get, "not=sent");
    const HttpRequestRecord request = server.Requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_TRUE(request.body.empty());
    EXPECT_EQ(request.CountHeaders("Content-Length"), 0);
}

TEST_F(FetchPageTest, LargeBodyArrivesWholeAndInOrder)
{
    std::string big;
    for (int i = 0; big.size() < 100 * 1024; ++i) big += std::to_string(i) + ",";
    big += std::string("\0\x01\xFF tail", 8);  // zero bytes stay in the byte array
    LoopbackHttpServer server([&](const HttpRequestRecord&) {
        ServedReply reply = Body(big);
        reply.pieceSize = 700;
        return reply;
    });
    EXPECT_EQ(FetchPage(Address(server, "a.market.localhost", "/big")), big);
}

TEST_F(FetchPageTest, ErrorStatusBodiesAreReturnedLikeAnyOther)
{
    LoopbackHttpServer server([](const HttpRequestRecord&) {
        ServedReply reply = Body("not here");
        reply.status = 404;
        return reply;
    });
    EXPECT_EQ(FetchPage(Address(server, "a.market.localhost", "/missing")), "not here");
}

TEST_F(FetchPageTest, RedirectsAreFollowed)
{
    LoopbackHttpServer server([](const HttpRequestRecord& r) {
        ServedReply reply;
        if (r.target == "/start") {
            reply.status = 302;
            reply.headers = {{"Location", "/middle"}, {"Set-Cookie", "hop=1; Path=/"}};
            reply.body = "moved";
        } else if (r.target == "/middle") {
            reply.status = 301;
            reply.headers = {{"Location", "/end?done=1"}};
        } else {
            reply.body = "arrived " + r.Header("Cookie");
        }
        return reply;
    });
    EXPECT_EQ(FetchPage(Address(server, "a.market.localhost", "/start")), "arrived hop=1");
    EXPECT_EQ(server.Requests().size(), 3u);
}

struct RedirectCase {
    const char* location;   // "{port}" stands for the server's port
    const char* body;       // what the request gives
    bool handshakeArrives;  // followed to https: the plain server sees a TLS handshake
};

// A plain request follows redirects to http and to https alike. (Secure
// requests follow https only; that rule is shown where it is decided, in
// http_client_test.cpp, as no trusted TLS server runs here.)
const RedirectCase kRedirectCases[] = {
    {"/end", "arrived a.market.localhost", false},
    {"http://b.market.localhost:{port}/end", "arrived b.market.localhost", false},
    {"https://b.market.localhost:{port}/end", "", true},
};

class PlainRedirect : public FetchPageTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(PlainRedirect, IsFollowedToHttpAndHttps)
{
    const RedirectCase c = GetParam();
    LoopbackHttpServer server([&c](const HttpRequestRecord& r) {
        ServedReply reply;
        if (r.target == "/start") {
            std::string location = c.location;
            const size_t at = location.find("{port}");
            const std::string host = r.Header("Host");
            if (at != std::string::npos) location.replace(at, 6, host.substr(host.find(':') + 1));
            reply.status = 302;
            reply.headers = {{"Location", location}};
        } else {
            reply.body = "arrived " + r.Header("Host").substr(0, r.Header("Host").find(':'));
        }
        return reply;
    });
    EXPECT_EQ(FetchPage(Address(server, "a.market.localhost", "/start")), c.body);
    EXPECT_EQ(!server.Fragments().empty(), c.handshakeArrives);
    if (c.handshakeArrives) {
        EXPECT_EQ(server.Fragments().at(0)[0], '\x16');
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlainRedirect, ::testing::ValuesIn(kRedirectCases));

// Addresses whose split host holds characters of address syntax; an address
// parser reading them again would find another host (or the loopback
// server itself, "{port}" standing for its port).
const char* const kAddressesWithOddHosts[] = {
    "http://seller.localhost@127.0.0.1:{port}/x",     "http://127.0.0.1#@a.market.localhost:{port}/x",
    "http://a.market.localhost?@127.0.0.1:{port}/x",  "http://a market.localhost:{port}/x",
    "https://a.market.localhost#@127.0.0.1:{port}/x",
};

class OddHost : public FetchPageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OddHost, FailsLikeAFailedRequest)
{
    LoopbackHttpServer server([](const HttpRequestRecord&) { return Body("reached"); });
    std::string url = GetParam();
    url.replace(url.find("{port}"), 6, std::to_string(server.Port()));
    EXPECT_EQ(FetchPage(url), "") << url;
    EXPECT_EQ(FetchPage(url, RequestMethod::Post, "a=1"), "") << url;
    EXPECT_TRUE(server.Requests().empty()) << url;
    EXPECT_TRUE(server.Fragments().empty()) << url;
}

INSTANTIATE_TEST_SUITE_P(Table, OddHost, ::testing::ValuesIn(kAddressesWithOddHosts));

TEST_F(FetchPageTest, AddressWithoutSchemeIsAPlainRequest)
{
    LoopbackHttpServer server([](const HttpRequestRecord& r) { return Body("plain " + r.target); });
    const std::string url = "a.market.localhost:" + std::to_string(server.Port()) + "/Path?q=1";
    EXPECT_EQ(FetchPage(url), "plain /Path?q=1");
    EXPECT_EQ(server.Requests().at(0).Header("Referer"), url);
}

TEST_F(FetchPageTest, CapitalHttpsIsASecureRequest)
{
    // The loopback server speaks plain HTTP: a secure request shows as a TLS
    // handshake arriving (record type 0x16), fails and gives nothing.
    LoopbackHttpServer server([](const HttpRequestRecord&) { return Body("plain"); });
    EXPECT_EQ(FetchPage("HTTPS://a.market.localhost:" + std::to_string(server.Port()) + "/"), "");
    EXPECT_TRUE(server.Requests().empty());
    ASSERT_FALSE(server.Fragments().empty());
    EXPECT_EQ(server.Fragments()[0][0], '\x16');
}

TEST_F(FetchPageTest, FailuresGiveAnEmptyByteArray)
{
    // A port that nothing listens on: bound, read, then closed again.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    const int closedPort = ntohs(address.sin_port);
    ::close(probe);
    EXPECT_EQ(FetchPage("http://a.market.localhost:" + std::to_string(closedPort) + "/"), "");

    // A host label longer than 63 bytes can never resolve; the resolver
    // rejects it without asking any name server.
    EXPECT_EQ(FetchPage("http://" + std::string(70, 'n') + ".example/"), "");

    LoopbackHttpServer resetting([](const HttpRequestRecord&) {
        ServedReply reply;
        reply.resetInstead = true;
        return reply;
    });
    EXPECT_EQ(FetchPage(Address(resetting, "a.market.localhost", "/"), RequestMethod::Post, "a=1"), "");

    for (const char* junk :
         {"", "http://", "https:///x", "http://:80/", "http://q:/x", "\x01\x02", "http://a b/"}) {
        EXPECT_EQ(FetchPage(junk), "") << junk;
    }
}

TEST_F(FetchPageTest, CookiesOfRepliesAreSentWithLaterRequests)
{
    LoopbackHttpServer server([](const HttpRequestRecord& r) {
        ServedReply reply = Body(r.Header("Cookie"));
        if (r.target == "/set") {
            reply.headers = {{"Set-Cookie", "sid=abc; Path=/; HttpOnly"},
                             {"Set-Cookie", "wide=1; Domain=market.localhost; Path=/"}};
        }
        return reply;
    });
    FetchPage(Address(server, "login.market.localhost", "/set"));
    EXPECT_EQ(FetchPage(Address(server, "login.market.localhost", "/again")), "sid=abc; wide=1");
    // Only the Domain cookie reaches a sibling host; nothing reaches another domain.
    EXPECT_EQ(FetchPage(Address(server, "trade.market.localhost", "/")), "wide=1");
    EXPECT_EQ(FetchPage(Address(server, "other.localhost", "/")), "");
}

TEST_F(FetchPageTest, CookiesSurviveARestart)
{
    const std::string file = platform::CookieStoreFile();
    LoopbackHttpServer server([](const HttpRequestRecord& r) {
        ServedReply reply = Body(r.Header("Cookie"));
        if (r.target == "/set") reply.headers = {{"Set-Cookie", "sid=kept; Path=/; HttpOnly; Max-Age=86400"}};
        return reply;
    });
    FetchPage(Address(server, "a.market.localhost", "/set"));
    platform::SetCookieStoreFile("");  // memory only: the cookies are gone
    EXPECT_EQ(FetchPage(Address(server, "a.market.localhost", "/")), "");
    platform::SetCookieStoreFile(file);  // the next start reads the saved file
    EXPECT_EQ(FetchPage(Address(server, "a.market.localhost", "/")), "sid=kept");
}

// Many threads at once share the store: every request of a thread carries
// the cookie that the thread's previous reply set, and the mirror listener
// hears of every change.
TEST_F(FetchPageTest, ConcurrentRequestsShareTheCookieStore)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 15;
    LoopbackHttpServer server([](const HttpRequestRecord& r) {
        // Target: /t<thread>/<round>
        size_t slash = r.target.find('/', 2);
        std::string thread = r.target.substr(2, slash - 2);
        std::string round = r.target.substr(slash + 1);
        ServedReply reply = Body(r.Header("Cookie"));
        reply.headers = {{"Set-Cookie", "t" + thread + "=" + round + "; Path=/t" + thread}};
        return reply;
    });
    std::atomic<int> changes{0};
    const int token = platform::SetCookieChangeListener(
        [&](const std::vector<platform::Cookie>& added, const std::vector<platform::Cookie>&) {
            changes += static_cast<int>(added.size());
        });
    // One list per thread, so the threads record mismatches without sharing a container.
    std::vector<std::string> wrong[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                std::string path = "/t" + std::to_string(t) + "/" + std::to_string(round);
                std::string sent = FetchPage(Address(server, "a.market.localhost", path));
                // The first round carries no cookie; each later round carries the value its
                // previous round set.
                std::string expected =
                    round == 0 ? "" : "t" + std::to_string(t) + "=" + std::to_string(round - 1);
                if (sent != expected) wrong[t].push_back(path + " carried '" + sent + "'");
            }
        });
    }
    for (std::thread& t : threads) t.join();
    platform::RemoveCookieChangeListener(token);
    // The message, and with it list.front(), is built only when the expectation fails, that is
    // only when the list is not empty.
    for (const auto& list : wrong) EXPECT_TRUE(list.empty()) << list.front();
    // Each reply adds one cookie: 8 threads by 15 rounds gives 120 changes.
    EXPECT_EQ(changes.load(), kThreads * kRounds);
    // One cookie per thread is left, each having replaced that thread's earlier values.
    EXPECT_EQ(platform::StoredCookies().size(), static_cast<size_t>(kThreads));
}

}  // namespace
