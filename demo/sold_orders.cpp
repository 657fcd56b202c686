#include "sold_orders.h"

#include <algorithm>

#include "json_text.h"
#include "replies.h"

namespace market {
namespace {

const platform::Text kShippedText = platform::GbkFromUtf8("卖家已发货");
const platform::Text kAwaitingText = platform::GbkFromUtf8("买家已付款");
const platform::Text kClosedText = platform::GbkFromUtf8("交易关闭");

const platform::Text& StatusText(const Order& order)
{
    switch (order.status) {
    case OrderStatus::Awaiting: return kAwaitingText;
    case OrderStatus::Shipped: return kShippedText;
    case OrderStatus::Closed: return kClosedText;
    }
    return kShippedText;
}

std::string OrderJson(const Order& order)
{
    // The buyer object comes before the order's id, and nothing between the
    // buyer's nick and that id is named "id".
    return "{\"buyer\":{\"nick\":" + JsonQuoted(order.buyer) +
           ",\"vipLevel\":0},\"id\":" + JsonQuoted(order.id) +
           ",\"orderInfo\":{\"createTime\":" + JsonQuoted(LocalTimeText(order.created)) +
           "},\"statusInfo\":{\"text\":" + JsonQuoted(StatusText(order)) +
           "},\"subOrders\":[{\"itemInfo\":{\"title\":" + JsonQuoted(order.itemTitle) +
           "},\"quantity\":\"1\"}]}";
}

}  // namespace

platform::Text SoldOrdersJson(const OrderListPage& page)
{
    std::string json = "{\"error\":\"\",\"mainOrders\":[";
    for (size_t i = 0; i < page.orders.size(); ++i) {
        if (i > 0) json += ",";
        json += OrderJson(page.orders[i]);
    }
    json += "],\"page\":{\"currentPage\":" + std::to_string(page.page) +
            ",\"pageSize\":" + std::to_string(page.pageSize) +
            ",\"totalNumber\":" + std::to_string(page.totalCount) +
            ",\"totalPage\":" + std::to_string(page.totalPages) + "}}";
    return json;
}

void HandleSoldOrders(const MarketRequest& request, httplib::Response& res)
{
    if (request.path != "/trade/itemlist/asyncSold.htm") return ReplyNotFound(res);
    const auto account = request.SignedInAccount();
    if (!account) return RedirectToLogin(request, res);
    // The query form travels as the body of a POST; a GET may carry it in its query.
    const auto& form = request.IsPost() ? request.form : request.params;
    auto value = [&](const char* name) { return ValueOf(form, name); };
    std::string status = value("orderStatus");
    int page = platform::ToInt(value("pageNum"));
    int pageSize = platform::ToInt(value("pageSize"));
    if (pageSize <= 0) pageSize = 15;
    // Any other status lists nothing, with page figures of an empty list.
    OrderListPage list;
    list.page = std::max(page, 1);
    list.pageSize = std::min(pageSize, 100);
    if (status == "SEND" || status == "PAID")
        list = request.market.ListOrders(status == "SEND", page, pageSize, *account);
    ReplyJson(res, SoldOrdersJson(list));
}

}  // namespace market
