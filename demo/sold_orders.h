#pragma once
// The sold-orders query (trade.): a form with "orderStatus=SEND" lists the
// shipped orders, one with "orderStatus=PAID" those awaiting shipment, newest
// first, "pageSize" (15) a page. The JSON reply holds per order a "buyer"
// object with "nick", followed by the order's "id", and ends with the page
// figures "currentPage" … "totalPage":N}.
#include <httplib.h>

#include "market_request.h"

namespace market {

void HandleSoldOrders(const MarketRequest& request, httplib::Response& res);
// The reply text for one page of a list.
platform::Text SoldOrdersJson(const OrderListPage& page);

}  // namespace market
