#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "../support/cookie_store_sandbox.h"
#include "../support/streaming_reply_server.h"
#include "platform/http_client.h"
#include "web/fetch_page.h"

namespace {

using test_support::StreamingReplyServer;

constexpr int kShortTimeLimitMs = 300;
constexpr int kShortByteLimit = 64 * 1024;

// Shortens both request bounds for one test and puts them back after it.
class RequestBoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::FreshCookieStoreFile();
        savedTimeLimitMs_ = platform::requestTimeLimitMs;
        savedByteLimit_ = platform::replyByteLimit;
        platform::requestTimeLimitMs = kShortTimeLimitMs;
        platform::replyByteLimit = kShortByteLimit;
    }
    void TearDown() override
    {
        platform::requestTimeLimitMs = savedTimeLimitMs_;
        platform::replyByteLimit = savedByteLimit_;
    }

    static std::string Address(const StreamingReplyServer& server)
    {
        return "http://a.market.localhost:" + std::to_string(server.Port()) + "/trace";
    }

private:
    int savedTimeLimitMs_ = 0;
    int savedByteLimit_ = 0;
};

TEST_F(RequestBoundsTest, DefaultsAreTwoMinutesAndSixteenMegabytes)
{
    TearDown();
    EXPECT_EQ(platform::requestTimeLimitMs, 120000);
    EXPECT_EQ(platform::replyByteLimit, 16 * 1024 * 1024);
}

// A reply that keeps coming a byte at a time, far above any stall limit,
// and would take many times the time bound to end.
TEST_F(RequestBoundsTest, ATricklingReplyEndsEmptyAtTheTimeBound)
{
    StreamingReplyServer server([](int fd, const std::atomic<bool>& stopping) {
        if (!StreamingReplyServer::SendBytes(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")) return;
        for (int i = 0; i < 40 && !stopping; ++i) {
            if (!StreamingReplyServer::SendBytes(fd, "x")) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    EXPECT_EQ(FetchPage(Address(server)), "");
    EXPECT_EQ(FetchPage(Address(server), RequestMethod::Post, "a=1"), "");
    EXPECT_EQ(server.Served(), 2);
}

struct SizeCase {
    const char* name;
    const char* head;  // status line and headers, blank line included
    bool chunked;      // the body goes out in chunked framing
    size_t bodyBytes;  // what the server sends at most
    bool arrivesWhole;
};

const SizeCase kSizeCases[] = {
    {"EndlessWithoutLength", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", false, 8u << 20, false},
    {"EndlessChunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", true, 8u << 20, false},
    {"LengthPastTheBound", "HTTP/1.1 200 OK\r\nContent-Length: 65537\r\n\r\n", false, 65537, false},
    {"LengthAtTheBound", "HTTP/1.1 200 OK\r\nContent-Length: 65536\r\n\r\n", false, 65536, true},
    {"ErrorPagePastTheBound", "HTTP/1.1 500 Oops\r\nConnection: close\r\n\r\n", false, 8u << 20, false},
};

class ReplySizeBound : public RequestBoundsTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ReplySizeBound, ReplyArrivesOnlyWithinTheSizeBound)
{
    const SizeCase c = GetParam();
    StreamingReplyServer server([&c](int fd, const std::atomic<bool>& stopping) {
        if (!StreamingReplyServer::SendBytes(fd, c.head)) return;
        const std::string piece(16 * 1024, 'b');
        for (size_t sent = 0; sent < c.bodyBytes && !stopping;) {
            const std::string part = piece.substr(0, std::min(piece.size(), c.bodyBytes - sent));
            const std::string framed =
                c.chunked ? [&] {
                    char size[16];
                    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
                    return size + part + "\r\n";
                }()
                          : part;
            if (!StreamingReplyServer::SendBytes(fd, framed)) return;
            sent += part.size();
        }
        if (c.chunked) StreamingReplyServer::SendBytes(fd, "0\r\n\r\n");
    });
    const std::string body = FetchPage(Address(server));
    if (c.arrivesWhole) {
        EXPECT_EQ(body, std::string(c.bodyBytes, 'b'));
    } else {
        EXPECT_EQ(body, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReplySizeBound, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

}  // namespace
