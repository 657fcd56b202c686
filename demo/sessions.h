#pragma once
// Sign-in sessions of the demo marketplace. A signed-in browser carries three
// cookies, all of which every data request needs: the HttpOnly session
// cookie "cookie2", the token "_tb_token_" and the account cookie "_nk_".
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "random_source.h"

namespace market {

inline const std::string kSessionCookie = "cookie2";
inline const std::string kTokenCookie = "_tb_token_";
inline const std::string kNickCookie = "_nk_";

struct SessionCookies {
    std::string session;
    std::string token;
    std::string nick;  // the account name, URL-encoded
};

// The values of a "Cookie:" header by name (the first of a repeated name).
std::map<std::string, std::string> ParseCookieHeader(const std::string& header);
// How long a remembered sign-in ("--remember-signin") lasts.
inline constexpr long long kRememberedSignInSeconds = 14LL * 24 * 60 * 60;

// The "Set-Cookie:" values of a session, for the domain shared by all hosts.
// With `keepSeconds` 0 they are session cookies, which a browser forgets
// when it ends; otherwise they carry Max-Age and the matching Expires date,
// counted from `now`, and a browser keeps them until then.
std::vector<std::string> SetCookieValues(const SessionCookies& cookies, const std::string& domain,
                                         long long keepSeconds = 0, std::time_t now = std::time(nullptr));
// The date of an Expires attribute: "Wdy, DD Mon YYYY HH:MM:SS GMT".
std::string HttpDate(std::time_t when);
// The three cookies as a client sends them: "cookie2=…; _tb_token_=…; _nk_=…".
std::string CookieHeaderOf(const SessionCookies& cookies);

class Sessions {
public:
    explicit Sessions(std::uint64_t seed) : random_(seed) {}

    SessionCookies Open(const std::string& encodedNick);
    void CloseAll();
    std::size_t Count() const { return open_.size(); }
    // True when the header carries all three cookies of an open session.
    bool Recognises(const std::string& cookieHeader) const { return Find(cookieHeader) != nullptr; }
    // The open session whose three cookies the header carries, if any.
    const SessionCookies* Find(const std::string& cookieHeader) const;

private:
    std::string NewToken(int length);

    RandomSource random_;
    std::vector<SessionCookies> open_;
};

}  // namespace market
