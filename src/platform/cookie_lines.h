#pragma once
// The text forms of cookies inside the cookie store: libcurl's cookie-file
// lines, Set-Cookie lines as the cookie writes take them, and which cookies
// belong to an address.
#include "platform/cookie.h"
#include "platform/text.h"

namespace platform::cookie_lines {

// Host (lower-case, without port) and path (without query) of an address.
struct AddressParts {
    Text host;
    Text path = "/";
};
AddressParts SplitAddress(const Text& url);

// The cookies of a host: its own, its parent domains' that reach it and its
// sub-domains'; of a path: the path, the paths above it and below it.
bool InScopeOf(const Cookie& c, const AddressParts& address);

// libcurl's cookie-file line for a cookie with the given expiry ("#HttpOnly_"
// prefix, a leading dot for cookies that reach sub-domains), and back.
Text NetscapeLine(const Cookie& c, long long expires);
bool ParseNetscapeLine(Text line, Cookie& c);
// False for cookies that a cookie-file line cannot hold.
bool FitsInLine(const Cookie& c);

// A Set-Cookie line taken apart.
struct CookieLine {
    Cookie cookie;
    bool hasDomain = false;
    bool expired = false;
};
// Reads `line` as a reply to `address` would set it at time `now`. False
// when it names no cookie or a domain that the address is not in.
bool ParseCookieLine(const Text& line, const AddressParts& address, long long now, CookieLine& out);

}  // namespace platform::cookie_lines
