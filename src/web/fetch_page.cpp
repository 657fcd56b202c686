#include "web/fetch_page.h"

#include "platform/http_client.h"
#include "web/endpoints.h"
#include "web/url_split.h"

namespace {

constexpr unsigned long kReadChunk = 1024;

// The four header lines of every request, GET included, separated by CR LF
// with none after the last.
platform::Text HeaderBlock(const platform::Text& url)
{
    return "Accept: */*\r\n"
           "Referer: " +
           url +
           "\r\n"
           "Accept-Language: zh-cn\r\n"
           "Content-Type: application/x-www-form-urlencoded";
}

// The exchange step by step: internet handle, connection, request, send,
// the body in chunks, and the handles closed in reverse order.
PageReply Exchange(const platform::Text& url, RequestMethod method, const platform::Text& formBody)
{
    const bool post = method == RequestMethod::Post;
    const platform::Text verb = post ? "POST" : "GET";
    const bool secure = platform::LowerAscii(platform::Left(url, 5)) == "https";

    platform::InternetHandle* internet = platform::InternetOpen(DefaultUserAgent);
    if (internet == nullptr) return {};
    platform::InternetHandle* connection =
        platform::InternetConnect(internet, HostOfUrl(url), PortOfUrl(url));
    if (connection == nullptr) {
        platform::InternetCloseHandle(internet);
        return {};
    }
    const unsigned long flags =
        platform::kInternetFlagReload | platform::kInternetFlagNeedFile |
        (secure ? platform::kInternetFlagSecure : platform::kInternetFlagIgnoreRedirectToHttps);
    platform::InternetHandle* request =
        platform::HttpOpenRequest(connection, verb, PathOfUrl(url), "HTTP/1.1", flags);
    if (request == nullptr) {
        platform::InternetCloseHandle(connection);
        platform::InternetCloseHandle(internet);
        return {};
    }

    const platform::Text headers = HeaderBlock(url);
    platform::HttpSendRequest(request, headers, post ? formBody : platform::Text());

    PageReply reply;
    reply.outcome = platform::HttpReplyOutcome(request);
    reply.finalAddress = platform::HttpFinalAddress(request);
    reply.finalStatus = platform::HttpFinalStatus(request);
    // What arrived of a cut reply is read and dropped: half a page is no
    // answer.
    for (;;) {
        char buffer[kReadChunk] = {};
        unsigned long read = platform::InternetReadFile(request, buffer, kReadChunk);
        if (read == 0) break;
        if (reply.Arrived()) reply.body.append(buffer, read);
    }

    platform::InternetCloseHandle(request);
    platform::InternetCloseHandle(connection);
    platform::InternetCloseHandle(internet);
    return reply;
}

}  // namespace

PageReply FetchPageReply(const platform::Text& url, RequestMethod method, const platform::Text& formBody)
{
    try {
        return Exchange(url, method, formBody);
    } catch (...) {
        return {};  // only running out of memory gets here
    }
}

ReplyVerdict VerdictOf(const PageReply& reply)
{
    if (AddressHasMarker(reply.finalAddress, EndpointRole::Login)) return ReplyVerdict::SignedOut;
    if (!reply.Arrived() || reply.finalStatus < 200 || reply.finalStatus > 299)
        return ReplyVerdict::Unreachable;
    return ReplyVerdict::Answered;
}

platform::ByteArray FetchPage(const platform::Text& url, RequestMethod method, const platform::Text& formBody)
{
    try {
        return FetchPageReply(url, method, formBody).body;
    } catch (...) {
        return {};
    }
}
