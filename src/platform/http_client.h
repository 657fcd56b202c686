#pragma once
// HTTP exchanges in the shape of the original platform's internet functions:
// an internet handle carries the user agent, a connection the host and port,
// a request the verb, object path and flags; sending performs the whole
// exchange, reading hands the reply body out in pieces, and every handle is
// closed by its owner. Every request opens its own connection, uses no cache,
// follows redirects (see RedirectSchemes) and shares the per-user cookie store
// (platform/cookie_jar.h) with the browser pane.
//
// Beyond the original platform's defaults, a connection attempt gives up
// after 60 seconds and an exchange after 30 seconds without a received byte.
// Every exchange is bounded in all (requestTimeLimitMs, replyByteLimit):
// one cut off by either bound fails and leaves nothing to read, so a server
// trickling its reply or sending without end cannot hold a caller for good.
//
// Beside the bytes, a sent request tells how its transfer ended
// (ReplyOutcome): whole, cut in the middle, or failed. A reply is known to be
// cut only from the transfer itself: fewer bytes than its Content-Length
// announced, a chunked body whose closing chunk never came, or a stall or
// bound that ended it. A body that simply ends with the connection's close
// (no length announced) cannot be told from a whole one and counts as whole.
//
// Threading: every function may be called from any thread, each handle used
// by one thread at a time. The two bounds are read when a request is sent;
// set them only while no request is under way (tests shorten them).
#include <string_view>

#include "platform/text.h"

namespace platform {

// Request flags, with the values of the original platform.
inline constexpr unsigned long kInternetFlagReload = 0x80000000ul;
inline constexpr unsigned long kInternetFlagSecure = 0x00800000ul;
inline constexpr unsigned long kInternetFlagIgnoreRedirectToHttps = 0x00004000ul;
inline constexpr unsigned long kInternetFlagNeedFile = 0x00000010ul;

// An exchange, redirects included, that has not ended after this many
// milliseconds fails (default 2 minutes).
extern int requestTimeLimitMs;
// A reply body of more than this many bytes fails the exchange (default
// 16 MB).
extern int replyByteLimit;

struct InternetHandle;  // internet handle, connection or request

// How the transfer of a request ended.
enum class ReplyOutcome {
    Whole,   // the exchange completed: the body is all the server sent
    Cut,     // a reply began but stopped before its end
    Failed,  // no reply came (no connection, refused, reset before a byte...)
};

// Null when the handle cannot be made.
InternetHandle* InternetOpen(const Text& agent);
// Null as well when `host` is not a plain host name: only letters, digits,
// "-", "." and "_" (and bytes of 0x80 or more) may stand in it, so "@", "#",
// "?", "/", ":", "%", spaces and the like never reach an address parser that
// would read another host or port out of them.
InternetHandle* InternetConnect(InternetHandle* internet, const Text& host, int port);
// kInternetFlagSecure makes it an HTTPS request; `version` is "HTTP/1.1" or
// "HTTP/1.0". The request goes to exactly the connection's host and port:
// the address is put together part by part, and only the object path (its
// query included, a fragment dropped) is read as address text. Redirects
// are followed as RedirectSchemes says.
InternetHandle* HttpOpenRequest(InternetHandle* connection, const Text& verb, const Text& objectPath,
                                const Text& version, unsigned long flags);
// The schemes, comma-separated, that a request opened with `flags` follows
// redirects to: a secure request "https" only, so that its cookies and its
// Referer never travel in clear; a plain one "http", and "https" as well
// when kInternetFlagIgnoreRedirectToHttps is set.
const char* RedirectSchemes(unsigned long flags);
// Sends the request with `headers` (lines separated by CR LF, sent in their
// order and nothing added in their place: no Accept of its own, no "Expect:
// 100-continue") and, for POST, `optional` as the body, byte for byte; then
// receives the whole reply. False when the exchange failed; what arrived
// before the failure can still be read, except after an exchange cut off by
// requestTimeLimitMs or replyByteLimit, which leaves nothing.
bool HttpSendRequest(InternetHandle* request, std::string_view headers, std::string_view optional);
// How the last HttpSendRequest of `request` ended; Failed before any send.
ReplyOutcome HttpReplyOutcome(InternetHandle* request);
// The address of the last reply of the exchange, after every redirect
// followed; empty before any send or when no reply came.
Text HttpFinalAddress(InternetHandle* request);
// The HTTP status of the last reply of the exchange, after every redirect
// followed; 0 before any send or when no reply came.
long HttpFinalStatus(InternetHandle* request);
// Copies up to `size` further bytes of the reply body into `buffer`; the count
// copied, 0 at the end.
unsigned long InternetReadFile(InternetHandle* request, char* buffer, unsigned long size);
// Closes any handle; a null handle is ignored. A connection or internet
// handle is closed after the handles opened on it.
void InternetCloseHandle(InternetHandle* handle);

}  // namespace platform
