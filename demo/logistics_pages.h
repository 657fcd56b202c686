#pragma once
// The logistics detail page of an order (wuliu.): one element marked
// "wl-orderLP" per parcel, holding the parcel's logistics number inside
// <em>; a closed order's page says "该订单已关闭"; an order that has not
// shipped has no parcel to show.
#include <httplib.h>

#include "market_request.h"

namespace market {

void HandleLogisticsDetail(const MarketRequest& request, httplib::Response& res);
platform::Text LogisticsDetailPage(const Order& order);

}  // namespace market
