// The comparisons of cookies.
#include "platform/cookie.h"

namespace platform {

bool SameCookieKey(const Cookie& a, const Cookie& b)
{
    return a.domain == b.domain && a.hostOnly == b.hostOnly && a.path == b.path && a.name == b.name;
}

bool SameCookie(const Cookie& a, const Cookie& b)
{
    return SameCookieKey(a, b) && a.secure == b.secure && a.httpOnly == b.httpOnly &&
           a.expires == b.expires && a.value == b.value;
}

}  // namespace platform
