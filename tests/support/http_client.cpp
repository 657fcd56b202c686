/*
 * Sends one HTTP request through libcurl and gathers the whole reply. The body comes through a
 * write callback, and Set-Cookie and Location come through a header callback that sees every
 * header line. The result code, status, content type and final URL are read once the transfer
 * ends. Get and Post only fill an HttpCall and pass it to Fetch.
 */
#include "tests/support/http_client.h"

#include <cctype>
#include <mutex>

namespace test_support {
namespace {

size_t CollectBody(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    // Returning the full byte count tells libcurl the data was taken; any other number would abort
    // the transfer.
    return size * count;
}

size_t CollectHeader(char* data, size_t size, size_t count, void* target)
{
    auto* reply = static_cast<HttpReply*>(target);
    // libcurl passes each header line with its line ending, including the status line and the
    // blank line that ends the headers; the ending is stripped before the split at the first
    // colon.
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(value.begin());
        // Names are compared lower-cased, so "Set-Cookie" and "set-cookie" both count.
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "set-cookie") reply->setCookies.push_back(value);
        if (name == "location") reply->location = value;
    } else if (line.rfind("HTTP/", 0) == 0) {
        // A new reply after a redirect: forget the headers of the one before.
        reply->setCookies.clear();
        reply->location.clear();
    }
    return size * count;
}

}  // namespace

HttpReply Fetch(const HttpCall& call)
{
    static std::once_flag initialised;
    // libcurl's global setup is done once per process, guarded so that concurrent first calls do
    // not race.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        // A handle that could not be made is reported through code alone; status stays 0 and the
        // body stays empty.
        reply.code = CURLE_FAILED_INIT;
        return reply;
    }
    curl_easy_setopt(curl, CURLOPT_URL, call.url.c_str());
    // Keeps libcurl from using signals, which matters when tests call this from several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, call.followRedirects ? 1L : 0L);
    if (call.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body.c_str());
        // The explicit size makes libcurl send exactly the body's bytes rather than measuring it
        // as a C string.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body.size()));
    }
    if (!call.cookie.empty()) curl_easy_setopt(curl, CURLOPT_COOKIE, call.cookie.c_str());
    if (!call.cookieFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, call.cookieFile.c_str());
        // Naming the file as both source and jar lets a series of calls share cookies: it is read
        // at the start and written back when the handle is cleaned up.
        curl_easy_setopt(curl, CURLOPT_COOKIEJAR, call.cookieFile.c_str());
    }
    reply.code = curl_easy_perform(curl);
    // Read even when the transfer failed; the status is 0 if no reply arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr)
        reply.contentType = type;
    char* effective = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr)
        reply.effectiveUrl = effective;
    curl_easy_cleanup(curl);
    return reply;
}

HttpReply Get(const std::string& url, const std::string& cookie)
{
    HttpCall call;
    call.url = url;
    call.cookie = cookie;
    return Fetch(call);
}

HttpReply Post(const std::string& url, const std::string& body, const std::string& cookie)
{
    HttpCall call;
    call.url = url;
    call.method = "POST";
    call.body = body;
    call.cookie = cookie;
    return Fetch(call);
}

}  // namespace test_support
