#pragma once
// The one routine through which the program requests data over the network:
// one complete HTTP exchange per call, carrying the cookies of the store the
// browser pane shares and storing the cookies the reply sets.
#include "platform/http_client.h"
#include "platform/text.h"

inline const platform::Text DefaultUserAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// The request method; the numbers are the ones the request routine has
// always taken (0 GET, 1 POST).
enum class RequestMethod { Get = 0, Post = 1 };

// One exchange as its callers see it: the reply body, how the transfer
// ended (platform/http_client.h) and the address the last reply came from
// after redirects. `body` holds bytes only when the reply arrived whole; a
// cut or failed transfer leaves it empty, so no caller reads half a reply as
// an answer.
struct PageReply {
    platform::ByteArray body;
    platform::ReplyOutcome outcome = platform::ReplyOutcome::Failed;
    platform::Text finalAddress;
    long finalStatus = 0;  // the HTTP status after redirects; 0 without a reply

    bool Arrived() const { return outcome == platform::ReplyOutcome::Whole; }
};

// What a reply tells of the marketplace: it answered (the reply arrived
// whole, with a success status after redirects, and not on the login page),
// the seller's sign-in has expired (the exchange ended on the login page),
// or it could not be reached (no reply, a cut reply, an error status).
enum class ReplyVerdict { Answered, SignedOut, Unreachable };
ReplyVerdict VerdictOf(const PageReply& reply);

// Requests `url` as FetchPage does and tells how the exchange ended.
// Callable from any thread; never raises.
PageReply FetchPageReply(const platform::Text& url, RequestMethod method = RequestMethod::Get,
                         const platform::Text& formBody = {});

// Requests `url` (a GET, or a POST with `formBody` as the body, byte for
// byte) and returns the reply body unconverted, whatever the status; empty
// when the exchange produced nothing, when the reply was cut in the middle
// (FetchPageReply), when it ran past the request bounds of
// platform/http_client.h (2 minutes in all, a 16 MB reply) and when the host
// of the address is no plain host name (it holds "@", "#", "?", spaces...).
// Callable from any thread.
platform::ByteArray FetchPage(const platform::Text& url, RequestMethod method = RequestMethod::Get,
                              const platform::Text& formBody = {});
