#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../support/cookie_store_sandbox.h"
#include "../support/loopback_http_server.h"
#include "platform/http_client.h"

namespace {

using test_support::HttpRequestRecord;
using test_support::LoopbackHttpServer;
using test_support::ServedReply;

constexpr unsigned long kPlainFlags = platform::kInternetFlagReload | platform::kInternetFlagNeedFile;

// One GET through the internet handles; what could be read, or "(refused)"
// when a handle could not be made.
std::string Get(const std::string& host, int port, const std::string& path, unsigned long flags)
{
    platform::InternetHandle* internet = platform::InternetOpen("test agent");
    platform::InternetHandle* connection = platform::InternetConnect(internet, host, port);
    platform::InternetHandle* request = platform::HttpOpenRequest(connection, "GET", path, "HTTP/1.1", flags);
    std::string body = request == nullptr ? "(refused)" : "";
    if (request != nullptr) {
        platform::HttpSendRequest(request, "Accept: */*", {});
        char buffer[256];
        while (unsigned long n = platform::InternetReadFile(request, buffer, sizeof buffer))
            body.append(buffer, n);
    }
    platform::InternetCloseHandle(request);
    platform::InternetCloseHandle(connection);
    platform::InternetCloseHandle(internet);
    return body;
}

std::string WithPort(std::string text, int port)
{
    const size_t at = text.find("{port}");
    if (at != std::string::npos) text.replace(at, 6, std::to_string(port));
    return text;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::FreshCookieStoreFile(); }
};

// Host texts that an address parser would read another host, port or path
// out of; written with "{port}" for the loopback server's port, so that a
// client parsing the text again would reach the server.
const char* const kHostTexts[] = {
    "seller.localhost@127.0.0.1",
    "127.0.0.1:{port}#",
    "127.0.0.1:{port}?",
    "127.0.0.1:{port}/",
    "127.0.0.1:{port}\\",
    "127.0.0.1 ",
    " 127.0.0.1",
    "a.market.localhost #",
    "127.0.0.1\t",
    "",
};

class HostText : public HttpClientTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostText, HoldingAddressSyntaxFailsWithoutAnyConnection)
{
    LoopbackHttpServer server([](const HttpRequestRecord&) { return ServedReply{200, {}, "reached"}; });
    const std::string host = WithPort(GetParam(), server.Port());
    EXPECT_EQ(Get(host, server.Port(), "/x", kPlainFlags), "(refused)") << host;
    EXPECT_TRUE(server.Requests().empty()) << host;
    EXPECT_TRUE(server.Fragments().empty()) << host;
}

INSTANTIATE_TEST_SUITE_P(Table, HostText, ::testing::ValuesIn(kHostTexts));

TEST_F(HttpClientTest, PlainHostNamesReachExactlyThatHostAndPort)
{
    LoopbackHttpServer server([](const HttpRequestRecord& r) {
        return ServedReply{200, {}, r.Header("Host")};
    });
    const std::string port = std::to_string(server.Port());
    EXPECT_EQ(Get("127.0.0.1", server.Port(), "/", kPlainFlags), "127.0.0.1:" + port);
    EXPECT_EQ(Get("A.Market_1.localhost", server.Port(), "/", kPlainFlags), "A.Market_1.localhost:" + port);
}

TEST_F(HttpClientTest, ObjectPathKeepsItsQueryAndDropsItsFragment)
{
    LoopbackHttpServer server([](const HttpRequestRecord& r) { return ServedReply{200, {}, r.target}; });
    struct {
        const char* path;
        const char* target;
    } const cases[] = {
        {"/Trade/List.htm?X=Y#Top", "/Trade/List.htm?X=Y"},
        {"//h/x", "//h/x"},
        {"/a/../b?q=1?2", "/a/../b?q=1?2"},
        {"x", "/x"},
        // Bytes of 0x80 or more are escaped in the path, as libcurl does
        // with any address, and left as they are in the query.
        {"/%41\xB5\xC4?q=\xB5", "/%41%b5%c4?q=\xB5"},
    };
    for (const auto& c : cases) EXPECT_EQ(Get("127.0.0.1", server.Port(), c.path, kPlainFlags), c.target);
}

struct RedirectRule {
    unsigned long flags;
    const char* schemes;
};

const RedirectRule kRedirectRules[] = {
    {platform::kInternetFlagSecure, "https"},
    {kPlainFlags | platform::kInternetFlagSecure, "https"},
    {platform::kInternetFlagSecure | platform::kInternetFlagIgnoreRedirectToHttps, "https"},
    {kPlainFlags | platform::kInternetFlagIgnoreRedirectToHttps, "http,https"},
    {kPlainFlags, "http"},
    {0, "http"},
};

void PrintTo(const RedirectRule& rule, std::ostream* out)
{
    *out << "flags 0x" << std::hex << rule.flags << std::dec << " follow " << rule.schemes;
}

class RedirectSchemesOf : public ::testing::TestWithParam<RedirectRule> {};

TEST_P(RedirectSchemesOf, SecureRequestsFollowRedirectsToHttpsOnly)
{
    EXPECT_STREQ(platform::RedirectSchemes(GetParam().flags), GetParam().schemes);
}

INSTANTIATE_TEST_SUITE_P(Table, RedirectSchemesOf, ::testing::ValuesIn(kRedirectRules));

// The schemes are what libcurl enforces: a plain server answers the redirect
// and, when it is followed to https, receives a TLS handshake.
TEST_F(HttpClientTest, RedirectToHttpsIsFollowedOnlyWhenTheFlagsAllowIt)
{
    LoopbackHttpServer server([](const HttpRequestRecord& r) {
        ServedReply reply;
        if (r.target == "/start") {
            reply.status = 302;
            reply.headers = {{"Location", "https://b.market.localhost:" +
                                              r.Header("Host").substr(r.Header("Host").find(':') + 1) +
                                              "/secure"}};
        }
        return reply;
    });
    Get("a.market.localhost", server.Port(), "/start", kPlainFlags);
    EXPECT_TRUE(server.Fragments().empty());
    Get("a.market.localhost", server.Port(), "/start",
        kPlainFlags | platform::kInternetFlagIgnoreRedirectToHttps);
    ASSERT_EQ(server.Fragments().size(), 1u);
    EXPECT_EQ(server.Fragments()[0][0], '\x16');
}

}  // namespace
