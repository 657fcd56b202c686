#pragma once
// A small libcurl client for the market's tests: one request, the whole
// reply, no cookie engine unless asked (the tests send the Cookie header
// they mean to send).
#include <curl/curl.h>

#include <string>
#include <vector>

namespace test_support {

struct HttpCall {
    std::string url;
    std::string method = "GET";  // "GET" or "POST"
    std::string body;            // POST body, sent as a form
    std::string cookie;          // Cookie header, when not empty
    bool followRedirects = false;
    std::string cookieFile;  // use curl's cookie engine with this file ("" = off)
};

struct HttpReply {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    std::string contentType;
    std::string location;                 // Location header
    std::string effectiveUrl;             // after redirects
    std::vector<std::string> setCookies;  // Set-Cookie values, in order
};

HttpReply Fetch(const HttpCall& call);
HttpReply Get(const std::string& url, const std::string& cookie = std::string());
HttpReply Post(const std::string& url, const std::string& body, const std::string& cookie = std::string());

}  // namespace test_support
