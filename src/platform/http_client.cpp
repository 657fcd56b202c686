// The internet handles over libcurl: one fresh easy handle per request, no
// connection reuse, the shared cookie store attached.
#include "platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/cookie_jar_curl.h"

namespace platform {

int requestTimeLimitMs = 2 * 60 * 1000;
int replyByteLimit = 16 * 1024 * 1024;

struct InternetHandle {
    enum class Kind { Internet, Connection, Request };
    Kind kind = Kind::Internet;
    InternetHandle* parent = nullptr;

    Text agent;  // internet handle

    Text host;  // connection
    int port = 0;

    CURL* easy = nullptr;  // request
    CURLU* address = nullptr;
    Text verb;
    bool sawSetCookie = false;
    bool tooLarge = false;  // the body passed replyByteLimit
    size_t byteLimit = 0;
    std::string body;
    size_t readPosition = 0;
    ReplyOutcome outcome = ReplyOutcome::Failed;
    Text finalAddress;
    long finalStatus = 0;
};

namespace {

size_t CollectBody(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<InternetHandle*>(user);
    if (size * count > request->byteLimit - request->body.size()) {
        request->tooLarge = true;
        return 0;  // libcurl ends the exchange
    }
    try {
        request->body.append(data, size * count);
    } catch (...) {
        return 0;  // no memory left: libcurl ends the exchange
    }
    return size * count;
}

// Notes whether any reply of the exchange (redirects included) set cookies.
size_t WatchHeader(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<InternetHandle*>(user);
    constexpr std::string_view kSetCookie = "set-cookie:";
    size_t length = size * count;
    if (length >= kSetCookie.size()) {
        bool match = true;
        for (size_t i = 0; i < kSetCookie.size() && match; ++i) {
            char ch = data[i];
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
            match = ch == kSetCookie[i];
        }
        if (match) request->sawSetCookie = true;
    }
    return length;
}

// Header lines for libcurl: the caller's lines in order; empty "Accept:" and
// "Expect:" entries only where the caller has none, so libcurl neither adds
// its own Accept line nor asks for 100-continue.
curl_slist* HeaderList(std::string_view headers)
{
    curl_slist* list = nullptr;
    bool hasAccept = false;
    auto startsNoCase = [](std::string_view line, std::string_view prefix) {
        if (line.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char ch = line[i];
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
            if (ch != prefix[i]) return false;
        }
        return true;
    };
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find("\r\n", start);
        std::string line(
            headers.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        start = end == std::string_view::npos ? headers.size() : end + 2;
        if (line.empty()) continue;
        if (startsNoCase(line, "accept:")) hasAccept = true;
        curl_slist* longer = curl_slist_append(list, line.c_str());
        if (longer == nullptr) break;
        list = longer;
    }
    if (!hasAccept) {
        if (curl_slist* longer = curl_slist_append(list, "Accept:")) list = longer;
    }
    if (curl_slist* longer = curl_slist_append(list, "Expect:")) list = longer;
    return list;
}

// Letters, digits, "-", "." and "_"; bytes of 0x80 or more are left to the
// name resolution.
bool IsPlainHostName(const Text& host)
{
    if (host.empty()) return false;
    for (char ch : host) {
        const unsigned char byte = static_cast<unsigned char>(ch);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                           byte >= 0x80;
        if (!plain) return false;
    }
    return true;
}

// The request's address: the object path read as address text behind a
// stand-in host (so its path and query come out as a full address would
// give them), then scheme, host and port set as parts. Null when any part is
// refused.
CURLU* RequestAddress(bool secure, const Text& host, int port, const Text& objectPath)
{
    CURLU* address = curl_url();
    if (address == nullptr) return nullptr;
    const Text path = objectPath.empty() || objectPath[0] != '/' ? "/" + objectPath : objectPath;
    const Text portText = std::to_string(port);
    const bool made = curl_url_set(address, CURLUPART_URL, ("http://path.invalid" + path).c_str(),
                                   CURLU_PATH_AS_IS) == CURLUE_OK &&
                      curl_url_set(address, CURLUPART_SCHEME, secure ? "https" : "http", 0) == CURLUE_OK &&
                      curl_url_set(address, CURLUPART_HOST, host.c_str(), 0) == CURLUE_OK &&
                      curl_url_set(address, CURLUPART_PORT, portText.c_str(), 0) == CURLUE_OK &&
                      curl_url_set(address, CURLUPART_FRAGMENT, nullptr, 0) == CURLUE_OK;
    if (!made) {
        curl_url_cleanup(address);
        return nullptr;
    }
    return address;
}

}  // namespace

const char* RedirectSchemes(unsigned long flags)
{
    if ((flags & kInternetFlagSecure) != 0) return "https";
    return (flags & kInternetFlagIgnoreRedirectToHttps) != 0 ? "http,https" : "http";
}

InternetHandle* InternetOpen(const Text& agent)
{
    InitCurlOnce();
    auto* handle = new (std::nothrow) InternetHandle;
    if (handle == nullptr) return nullptr;
    handle->kind = InternetHandle::Kind::Internet;
    handle->agent = agent;
    return handle;
}

InternetHandle* InternetConnect(InternetHandle* internet, const Text& host, int port)
{
    if (internet == nullptr || internet->kind != InternetHandle::Kind::Internet) return nullptr;
    if (!IsPlainHostName(host)) return nullptr;
    auto* handle = new (std::nothrow) InternetHandle;
    if (handle == nullptr) return nullptr;
    handle->kind = InternetHandle::Kind::Connection;
    handle->parent = internet;
    handle->host = host;
    handle->port = port;
    return handle;
}

InternetHandle* HttpOpenRequest(InternetHandle* connection, const Text& verb, const Text& objectPath,
                                const Text& version, unsigned long flags)
{
    if (connection == nullptr || connection->kind != InternetHandle::Kind::Connection) return nullptr;
    // The address libcurl gets is put together from the parts the caller
    // split, never parsed back out of the caller's address.
    const bool secure = (flags & kInternetFlagSecure) != 0;
    CURLU* address = RequestAddress(secure, connection->host, connection->port, objectPath);
    if (address == nullptr) return nullptr;
    CURL* easy = curl_easy_init();
    auto* handle = easy == nullptr ? nullptr : new (std::nothrow) InternetHandle;
    if (handle == nullptr) {
        if (easy != nullptr) curl_easy_cleanup(easy);
        curl_url_cleanup(address);
        return nullptr;
    }
    handle->kind = InternetHandle::Kind::Request;
    handle->parent = connection;
    handle->easy = easy;
    handle->address = address;
    handle->verb = verb.empty() ? Text("GET") : verb;

    curl_easy_setopt(easy, CURLOPT_CURLU, address);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, RedirectSchemes(flags));
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, connection->parent->agent.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION,
                     version == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    // Direct connection, whatever proxy the environment names.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    // A connection of its own that is closed afterwards; nothing cached.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 30L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 60L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, handle);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WatchHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, handle);
    UseCookieStore(easy);
    return handle;
}

bool HttpSendRequest(InternetHandle* request, std::string_view headers, std::string_view optional)
{
    if (request == nullptr || request->kind != InternetHandle::Kind::Request) return false;
    CURL* easy = request->easy;
    curl_slist* headerList = HeaderList(headers);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    if (request->verb == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(optional.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, optional.data());
    } else if (request->verb == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request->verb.c_str());
    }
    // The bounds in all; a reply that announces more than the size bound is
    // refused before its body comes.
    const long timeLimitMs = std::max(1, requestTimeLimitMs);
    request->byteLimit = static_cast<size_t>(std::max(0, replyByteLimit));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeLimitMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request->byteLimit));
    request->body.clear();
    request->readPosition = 0;
    request->sawSetCookie = false;
    request->tooLarge = false;
    request->outcome = ReplyOutcome::Failed;
    request->finalAddress.clear();
    request->finalStatus = 0;
    const auto started = std::chrono::steady_clock::now();
    CURLcode result = curl_easy_perform(easy);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headerList);
    if (request->sawSetCookie) NoteReplyCookies();
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request->finalStatus = status;
    const char* finalAddress = nullptr;
    if (status != 0 && curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &finalAddress) == CURLE_OK &&
        finalAddress != nullptr)
        request->finalAddress = finalAddress;
    // A reply whose status line arrived and that then failed was cut; one
    // that failed before any reply came, failed.
    if (result == CURLE_OK) {
        request->outcome = ReplyOutcome::Whole;
    } else {
        request->outcome = status != 0 || !request->body.empty() ? ReplyOutcome::Cut : ReplyOutcome::Failed;
    }
    // A time-out once the time bound has passed is the bound's (the stall
    // limit alone leaves what arrived readable); such an exchange, and one
    // cut at the size bound, yields nothing.
    const bool pastTimeLimit =
        result == CURLE_OPERATION_TIMEDOUT && elapsed >= std::chrono::milliseconds(timeLimitMs);
    if (pastTimeLimit || request->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        std::string().swap(request->body);
    }
    return result == CURLE_OK;
}

ReplyOutcome HttpReplyOutcome(InternetHandle* request)
{
    if (request == nullptr || request->kind != InternetHandle::Kind::Request) return ReplyOutcome::Failed;
    return request->outcome;
}

Text HttpFinalAddress(InternetHandle* request)
{
    if (request == nullptr || request->kind != InternetHandle::Kind::Request) return Text();
    return request->finalAddress;
}

long HttpFinalStatus(InternetHandle* request)
{
    if (request == nullptr || request->kind != InternetHandle::Kind::Request) return 0;
    return request->finalStatus;
}

unsigned long InternetReadFile(InternetHandle* request, char* buffer, unsigned long size)
{
    if (request == nullptr || request->kind != InternetHandle::Kind::Request || buffer == nullptr) return 0;
    size_t left = request->body.size() - request->readPosition;
    size_t count = std::min<size_t>(left, size);
    std::memcpy(buffer, request->body.data() + request->readPosition, count);
    request->readPosition += count;
    return static_cast<unsigned long>(count);
}

void InternetCloseHandle(InternetHandle* handle)
{
    if (handle == nullptr) return;
    if (handle->easy != nullptr) curl_easy_cleanup(handle->easy);
    if (handle->address != nullptr) curl_url_cleanup(handle->address);
    delete handle;
}

}  // namespace platform
