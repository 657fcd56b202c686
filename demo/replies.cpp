#include "replies.h"

#include "url_text.h"

namespace market {
namespace {

const platform::Text kNotFoundPage = platform::GbkFromUtf8(
    "<!DOCTYPE html><html><head><meta charset=\"gbk\"><title>页面不存在</title></head>"
    "<body><h1>404</h1><p>很抱歉，您要访问的页面不存在！</p></body></html>");
const platform::Text kServerErrorPage = platform::GbkFromUtf8(
    "<!DOCTYPE html><html><head><meta charset=\"gbk\"><title>服务器错误</title></head>"
    "<body><h1>500 Internal Server Error</h1><p>系统繁忙，请稍后再试。</p></body></html>");

}  // namespace

void ReplyHtml(httplib::Response& res, const platform::Text& html, int status)
{
    res.status = status;
    res.set_content(html, "text/html;charset=gbk");
}

void ReplyScript(httplib::Response& res, const platform::Text& script)
{
    res.set_content(script, "text/javascript;charset=gbk");
}

void ReplyJson(httplib::Response& res, const platform::Text& json)
{
    res.set_content(json, "application/json;charset=gbk");
}

void Redirect(httplib::Response& res, const std::string& address)
{
    res.set_redirect(address, 302);
}

std::string MemberHomeAddress(const std::string& base)
{
    return AddressOf(Role::MemberHome, base, "/my_taobao.htm");
}

void RedirectToLogin(const MarketRequest& request, httplib::Response& res)
{
    // The return address travels percent-encoded, so the login page's
    // address never carries the member home page's own address.
    Redirect(res, AddressOf(Role::Login, request.host.base,
                            "/member/login.jhtml?redirectURL=" +
                                PercentEncoded(MemberHomeAddress(request.host.base))));
}

std::string ReturnAddress(const MarketRequest& request, const std::string& named)
{
    return IsMarketAddress(named, request.host.base) ? named : MemberHomeAddress(request.host.base);
}

void ReplyNotFound(httplib::Response& res)
{
    ReplyHtml(res, kNotFoundPage, 404);
}

void ReplyServerError(httplib::Response& res)
{
    ReplyHtml(res, kServerErrorPage, 500);
}

std::string CallbackName(const std::string& requested, const std::string& fallback)
{
    if (requested.empty() || requested.size() > 64) return fallback;
    for (char c : requested)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '$'))
            return fallback;
    return requested;
}

platform::Text HtmlEscaped(const platform::Text& text)
{
    platform::Text out = platform::ReplaceAll(text, "&", "&amp;");
    out = platform::ReplaceAll(out, "<", "&lt;");
    out = platform::ReplaceAll(out, ">", "&gt;");
    return platform::ReplaceAll(out, "\"", "&quot;");
}

std::string LocalTimeText(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace market
