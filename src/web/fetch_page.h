#pragma once
// The one routine through which the program requests data over the network:
// one complete HTTP exchange per call, carrying the cookies of the store the
// browser pane shares and storing the cookies the reply sets.
#include "platform/text.h"

inline const platform::Text DefaultUserAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// Requests `url` (method 0 GET, 1 POST with `formBody` as the body, byte for
// byte) and returns the reply body unconverted, whatever the status; empty
// when the exchange produced nothing. Callable from any thread.
platform::ByteArray FetchPage(const platform::Text& url, int method = 0, const platform::Text& formBody = {});
