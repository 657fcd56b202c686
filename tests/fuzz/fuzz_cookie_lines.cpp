// The cookie store's text forms: libcurl's cookie-file lines (read at start
// from the per-user file, written after every change), Set-Cookie lines as
// the cookie writes read them, and the split of an address. Input: a
// cookie-file line; or a Set-Cookie line and an address separated by a zero
// byte.
#include "fuzz_support.h"
#include "platform/cookie_lines.h"

using namespace platform::cookie_lines;
using platform::Cookie;
using platform::Text;

namespace {

constexpr long long kNow = 1765000000;

void CheckFileLine(const Text& line)
{
    Cookie c;
    if (!ParseNetscapeLine(line, c)) return;
    FUZZ_CHECK(!c.domain.empty() && !platform::StartsWith(c.domain, "."));
    FUZZ_CHECK(platform::LowerAscii(c.domain) == c.domain);
    if (!FitsInLine(c)) return;
    // A cookie read from a line is written to the same cookie again.
    const Text written = NetscapeLine(c, c.expires);
    Cookie again;
    FUZZ_CHECK(ParseNetscapeLine(written, again));
    FUZZ_CHECK(platform::SameCookie(again, c));
    FUZZ_CHECK(NetscapeLine(again, again.expires) == written);
}

void CheckSetCookie(const Text& line, const Text& url)
{
    const AddressParts address = SplitAddress(url);
    FUZZ_CHECK(platform::LowerAscii(address.host) == address.host);
    FUZZ_CHECK(address.host.find_first_of(":/?#@") == Text::npos);
    CookieLine out;
    if (!ParseCookieLine(line, address, kNow, out)) return;
    const Cookie& c = out.cookie;
    FUZZ_CHECK(!c.domain.empty());
    FUZZ_CHECK(c.hostOnly == !out.hasDomain);
    // A domain that the address is not in is refused.
    FUZZ_CHECK(c.domain == address.host || platform::EndsWith(address.host, "." + c.domain));
    FUZZ_CHECK(platform::StartsWith(c.path, "/"));
    FUZZ_CHECK(!out.expired || c.expires != 0);
    (void)InScopeOf(c, address);
    if (FitsInLine(c)) CheckFileLine(NetscapeLine(c, c.expires));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Text input = fuzz::TextOf(data, size);
    CheckFileLine(input);
    const auto parts = fuzz::PartsOf(input, '\0', 2);
    CheckSetCookie(parts[0],
                   parts[1].empty() ? Text("http://trade.market.localhost:8917/x/y.htm") : parts[1]);
    return 0;
}
