#pragma once
// HTTP exchanges in the shape of the original platform's internet functions:
// an internet handle carries the user agent, a connection the host and port,
// a request the verb, object path and flags; sending performs the whole
// exchange, reading hands the reply body out in pieces, and every handle is
// closed by its owner. Every request opens its own connection, uses no cache,
// follows redirects and shares the per-user cookie store
// (platform/cookie_jar.h) with the browser pane.
//
// Beyond the original platform's defaults, a connection attempt gives up
// after 60 seconds and an exchange after 30 seconds without a received byte.
#include <string_view>

#include "platform/text.h"

namespace platform {

// Request flags, with the values of the original platform.
inline constexpr unsigned long kInternetFlagReload = 0x80000000ul;
inline constexpr unsigned long kInternetFlagSecure = 0x00800000ul;
inline constexpr unsigned long kInternetFlagIgnoreRedirectToHttps = 0x00004000ul;
inline constexpr unsigned long kInternetFlagNeedFile = 0x00000010ul;

struct InternetHandle;  // internet handle, connection or request

// Null when the handle cannot be made.
InternetHandle* InternetOpen(const Text& agent);
InternetHandle* InternetConnect(InternetHandle* internet, const Text& host, int port);
// kInternetFlagSecure makes it an HTTPS request; `version` is "HTTP/1.1" or
// "HTTP/1.0".
InternetHandle* HttpOpenRequest(InternetHandle* connection, const Text& verb, const Text& objectPath,
                                const Text& version, unsigned long flags);
// Sends the request with `headers` (lines separated by CR LF, sent in their
// order and nothing added in their place: no Accept of its own, no "Expect:
// 100-continue") and, for POST, `optional` as the body, byte for byte; then
// receives the whole reply. False when the exchange failed; what arrived
// before the failure can still be read.
bool HttpSendRequest(InternetHandle* request, std::string_view headers, std::string_view optional);
// Copies up to `size` further bytes of the reply body into `buffer`; the count
// copied, 0 at the end.
unsigned long InternetReadFile(InternetHandle* request, char* buffer, unsigned long size);
// Closes any handle; a null handle is ignored. A connection or internet
// handle is closed after the handles opened on it.
void InternetCloseHandle(InternetHandle* handle);

}  // namespace platform
