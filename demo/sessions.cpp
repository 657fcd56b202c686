#include "sessions.h"

#include <cstdio>

#include "url_text.h"

namespace market {
namespace {

std::string Trimmed(const std::string& text)
{
    auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return std::string();
    auto end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

}  // namespace

std::map<std::string, std::string> ParseCookieHeader(const std::string& header)
{
    std::map<std::string, std::string> cookies;
    std::size_t start = 0;
    while (start <= header.size()) {
        std::size_t end = header.find(';', start);
        if (end == std::string::npos) end = header.size();
        std::string item = header.substr(start, end - start);
        std::size_t equals = item.find('=');
        std::string name = Trimmed(item.substr(0, equals));
        std::string value = equals == std::string::npos ? std::string() : Trimmed(item.substr(equals + 1));
        if (!name.empty()) cookies.emplace(name, value);
        start = end + 1;
    }
    return cookies;
}

std::string HttpDate(std::time_t when)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm parts{};
    if (gmtime_r(&when, &parts) == nullptr) return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday % 7],
                  parts.tm_mday, kMonths[parts.tm_mon % 12], parts.tm_year + 1900, parts.tm_hour,
                  parts.tm_min, parts.tm_sec);
    return text;
}

std::vector<std::string> SetCookieValues(const SessionCookies& cookies, const std::string& domain,
                                         long long keepSeconds, std::time_t now)
{
    std::string attributes = "; Domain=" + domain + "; Path=/";
    if (keepSeconds > 0) {
        attributes += "; Max-Age=" + std::to_string(keepSeconds) +
                      "; Expires=" + HttpDate(now + static_cast<std::time_t>(keepSeconds));
    }
    return {kSessionCookie + "=" + cookies.session + attributes + "; HttpOnly",
            kTokenCookie + "=" + cookies.token + attributes, kNickCookie + "=" + cookies.nick + attributes};
}

std::string CookieHeaderOf(const SessionCookies& cookies)
{
    return kSessionCookie + "=" + cookies.session + "; " + kTokenCookie + "=" + cookies.token + "; " +
           kNickCookie + "=" + cookies.nick;
}

std::string Sessions::NewToken(int length)
{
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < length; ++i) token.push_back(kHex[random_.Below(16)]);
    return token;
}

SessionCookies Sessions::Open(const std::string& encodedNick)
{
    SessionCookies cookies{NewToken(32), NewToken(13), encodedNick};
    open_.push_back(cookies);
    return cookies;
}

void Sessions::CloseAll()
{
    open_.clear();
}

const SessionCookies* Sessions::Find(const std::string& cookieHeader) const
{
    auto cookies = ParseCookieHeader(cookieHeader);
    auto value = [&](const std::string& name) {
        auto found = cookies.find(name);
        return found == cookies.end() ? std::string() : found->second;
    };
    // The HTTP server hands header values over with their %XX sequences
    // already decoded; the account cookie is compared decoded on both sides.
    const std::string nick = PercentDecoded(value(kNickCookie), false);
    for (const auto& session : open_) {
        if (value(kSessionCookie) == session.session && value(kTokenCookie) == session.token &&
            nick == PercentDecoded(session.nick, false))
            return &session;
    }
    return nullptr;
}

}  // namespace market
