#pragma once
// Replies as the marketplace sends them: texts in code page 936 with
// "charset=gbk", redirects, the login page for requests without a sign-in,
// and the pages for unknown addresses and server errors.
#include <ctime>
#include <string>

#include <httplib.h>

#include "market_request.h"
#include "platform/text.h"

namespace market {

void ReplyHtml(httplib::Response& res, const platform::Text& html, int status = 200);
void ReplyScript(httplib::Response& res, const platform::Text& script);
void ReplyJson(httplib::Response& res, const platform::Text& json);
void Redirect(httplib::Response& res, const std::string& address);
// Sends a request without a sign-in to the login page, which returns to the
// member home page after signing in.
void RedirectToLogin(const MarketRequest& request, httplib::Response& res);
void ReplyNotFound(httplib::Response& res);
void ReplyServerError(httplib::Response& res);

// The member home page's address, where every sign-in returns to.
std::string MemberHomeAddress(const std::string& base);
// The return address a form or query names, when it is one of this
// marketplace's addresses; the member home page otherwise.
std::string ReturnAddress(const MarketRequest& request, const std::string& named);

// A JSONP callback name as the caller gave it, when it is a plain name;
// `fallback` otherwise.
std::string CallbackName(const std::string& requested, const std::string& fallback);
// "&", "<", ">" and '"' as entities.
platform::Text HtmlEscaped(const platform::Text& text);
// "2024-05-01 12:00:00" in local time.
std::string LocalTimeText(std::time_t time);

}  // namespace market
