#pragma once
// The request that turns an order into its logistics numbers: one ask of
// the marketplace's logistics page for the order. Any thread may ask; the
// routines hold no state of their own and raise nothing but out of memory.
#include "platform/text.h"
#include "web/fetch_page.h"

// The order's logistics numbers joined by ";" in page order, exactly
// "该订单已关闭" for a closed order, or empty text when the page yields no
// number: callers ask again. A failed request and a reply cut in the middle
// (whose later parcels would be missing) give no page at all (FetchPage),
// so they too come back empty.
platform::Text FetchLogisticsNumbers(const platform::Text& orderNumber);
// The same, telling in `verdict` what the reply showed of the marketplace
// (answered, signed out, unreachable: web/fetch_page.h).
platform::Text FetchLogisticsNumbers(const platform::Text& orderNumber, ReplyVerdict& verdict);
