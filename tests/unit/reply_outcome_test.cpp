// How a request's transfer ended, as the request layer tells it: a reply
// that stopped before the length it announced, or a chunked body whose
// closing chunk never came, is cut and gives no bytes; a body ended by the
// connection's close is read as it came; no reply at all has failed.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "../support/cookie_store_sandbox.h"
#include "../support/streaming_reply_server.h"
#include "platform/http_client.h"
#include "web/fetch_page.h"

namespace {

using platform::ReplyOutcome;
using test_support::StreamingReplyServer;

struct RawReply {
    const char* what;
    std::string bytes;  // everything the server sends before it closes
    ReplyOutcome outcome;
    std::string body;
};

const char* NameOf(ReplyOutcome outcome)
{
    switch (outcome) {
    case ReplyOutcome::Whole: return "whole";
    case ReplyOutcome::Cut: return "cut";
    case ReplyOutcome::Failed: return "failed";
    }
    return "?";
}

const std::string kPage = "<html><body><em>LP1</em><em>LP2</em></body></html>";

const RawReply kRawReplies[] = {
    {"a reply of its announced length",
     "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kPage.size()) + "\r\n\r\n" + kPage,
     ReplyOutcome::Whole, kPage},
    {"a reply shorter than its announced length",
     "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kPage.size()) + "\r\n\r\n" + kPage.substr(0, 20),
     ReplyOutcome::Cut, ""},
    {"a chunked reply with its closing chunk",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n<html\r\n1\r\n>\r\n0\r\n\r\n",
     ReplyOutcome::Whole, "<html>"},
    {"a chunked reply closed before its closing chunk",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n<html\r\n1\r\n>\r\n", ReplyOutcome::Cut, ""},
    {"a reply ended by the connection's close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + kPage,
     ReplyOutcome::Whole, kPage},
    {"a page without its end tag", "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n<html><body>",
     ReplyOutcome::Whole, "<html><body>"},
    {"an error status with a whole body", "HTTP/1.1 500 Oops\r\nContent-Length: 4\r\n\r\nbusy",
     ReplyOutcome::Whole, "busy"},
    {"a connection closed without a byte", "", ReplyOutcome::Failed, ""},
};

class RawReplyOutcome : public ::testing::TestWithParam<RawReply> {
protected:
    void SetUp() override { test_support::FreshCookieStoreFile(); }
};

TEST_P(RawReplyOutcome, TellsWholeCutAndFailedAndGivesBytesOnlyForWholeReplies)
{
    const RawReply& raw = GetParam();
    StreamingReplyServer server(
        [&raw](int fd, const std::atomic<bool>&) { StreamingReplyServer::SendBytes(fd, raw.bytes); });
    const std::string address = "http://trace.market.localhost:" + std::to_string(server.Port()) + "/q";

    const PageReply reply = FetchPageReply(address);
    EXPECT_STREQ(NameOf(reply.outcome), NameOf(raw.outcome)) << raw.what;
    EXPECT_EQ(reply.body, raw.body) << raw.what;
    EXPECT_EQ(FetchPage(address), raw.body) << raw.what;
}

INSTANTIATE_TEST_SUITE_P(Table, RawReplyOutcome, ::testing::ValuesIn(kRawReplies));

TEST(ReplyOutcome, NoServerListeningIsAFailedRequestWithoutAnAddress)
{
    test_support::FreshCookieStoreFile();
    // A port taken from a server that has stopped again: nothing listens.
    int port = 0;
    {
        StreamingReplyServer gone([](int, const std::atomic<bool>&) {});
        port = gone.Port();
    }
    const PageReply reply = FetchPageReply("http://trade.market.localhost:" + std::to_string(port) + "/x");
    EXPECT_STREQ(NameOf(reply.outcome), "failed");
    EXPECT_TRUE(reply.body.empty());
    EXPECT_TRUE(reply.finalAddress.empty());
}

TEST(ReplyOutcome, TheFinalAddressIsTheOneAfterEveryRedirect)
{
    test_support::FreshCookieStoreFile();
    StreamingReplyServer server([](int fd, const std::atomic<bool>&) {
        StreamingReplyServer::SendBytes(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    });
    const std::string port = std::to_string(server.Port());
    StreamingReplyServer redirecting([&port](int fd, const std::atomic<bool>&) {
        StreamingReplyServer::SendBytes(
            fd, "HTTP/1.1 302 Found\r\nLocation: http://login.market.localhost:" + port +
                    "/member/login.jhtml?x=1\r\nContent-Length: 0\r\n\r\n");
    });

    const PageReply reply =
        FetchPageReply("http://trade.market.localhost:" + std::to_string(redirecting.Port()) + "/list");
    EXPECT_STREQ(NameOf(reply.outcome), "whole");
    EXPECT_EQ(reply.body, "ok");
    EXPECT_EQ(reply.finalAddress, "http://login.market.localhost:" + port + "/member/login.jhtml?x=1");
}

}  // namespace
