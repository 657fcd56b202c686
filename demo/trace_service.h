#pragma once
// The trace query (trace.): per logistics number a JSONP reply (wrapped in
// the call the query names, "jsonp43") with "mailNo", "cpName" and the
// events, oldest first, each with "action", "time" (local time,
// "YYYY-MM-DD HH:MM:SS") and "desc". A number without events gets a reply
// without any of these fields.
#include <httplib.h>

#include "market_request.h"

namespace market {

void HandleTrace(const MarketRequest& request, httplib::Response& res);
platform::Text TraceJson(const Parcel& parcel);

}  // namespace market
