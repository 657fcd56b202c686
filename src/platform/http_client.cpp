// The internet handles over libcurl: one fresh easy handle per request, no
// connection reuse, the shared cookie store attached.
#include "platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cookie_jar_curl.h"

namespace platform {

struct InternetHandle {
    enum class Kind { Internet, Connection, Request };
    Kind kind = Kind::Internet;
    InternetHandle* parent = nullptr;

    Text agent;  // internet handle

    Text host;  // connection
    int port = 0;

    CURL* easy = nullptr;  // request
    Text verb;
    bool sawSetCookie = false;
    std::string body;
    size_t readPosition = 0;
};

namespace {

size_t CollectBody(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<InternetHandle*>(user);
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

}  // namespace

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
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return nullptr;
    auto* handle = new (std::nothrow) InternetHandle;
    if (handle == nullptr) {
        curl_easy_cleanup(easy);
        return nullptr;
    }
    handle->kind = InternetHandle::Kind::Request;
    handle->parent = connection;
    handle->easy = easy;
    handle->verb = verb.empty() ? Text("GET") : verb;

    // The address libcurl gets is put together from the parts the caller
    // split, never parsed back out of the caller's address.
    const bool secure = (flags & kInternetFlagSecure) != 0;
    Text path = objectPath.empty() || objectPath[0] != '/' ? "/" + objectPath : objectPath;
    Text url = Text(secure ? "https" : "http") + "://" + connection->host + ":" +
               std::to_string(connection->port) + path;

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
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
    request->body.clear();
    request->readPosition = 0;
    request->sawSetCookie = false;
    CURLcode result = curl_easy_perform(easy);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headerList);
    if (request->sawSetCookie) NoteReplyCookies();
    return result == CURLE_OK;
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
    delete handle;
}

}  // namespace platform
