#pragma once
// One cookie of the shared cookie store as the store, its text forms and the
// browser pane's mirror pass it around (platform/cookie_jar.h has the store
// itself), its comparisons, and the listener that the mirror tells of the
// store's changes. Plain values: safe on any thread.
#include <functional>
#include <vector>

#include "platform/text.h"

namespace platform {

struct Cookie {
    Text domain;           // lower-case, without a leading dot
    bool hostOnly = true;  // false: sent to the domain's sub-domains as well
    Text path = "/";
    bool secure = false;
    bool httpOnly = false;
    long long expires = 0;  // seconds since 1970; 0 for a session cookie
    Text name;
    Text value;
};

bool SameCookieKey(const Cookie& a, const Cookie& b);  // domain, scope, path, name
bool SameCookie(const Cookie& a, const Cookie& b);     // every field

// Told of the cookies the store added, changed or removed (see
// SetCookieChangeListener in platform/cookie_jar.h for when and where).
using CookieChangeListener =
    std::function<void(const std::vector<Cookie>& addedOrChanged, const std::vector<Cookie>& removed)>;

}  // namespace platform
