#include "logistics_pages.h"

#include "common/texts.h"
#include "replies.h"

namespace market {
namespace {

DORVAN_TEXT(kPageStart, R"HTML(<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gbk">
<title>物流详情</title>
<style>
body{font-family:"Noto Sans CJK SC","Microsoft YaHei",sans-serif;margin:20px}
.package{border:1px solid #ddd;margin:12px 0;padding:12px}
.package ol{color:#666}
</style>
</head>
<body>
)HTML");
DORVAN_TEXT(kPageEnd, "</body>\n</html>\n");
DORVAN_TEXT(kOrderLine, "<h2>订单编号：<em>{{ID}}</em></h2>\n<p>买家：{{BUYER}}　宝贝：{{ITEM}}</p>\n");
DORVAN_TEXT(kClosedLine, "<p class=\"closed\">该订单已关闭</p>\n");
DORVAN_TEXT(kNotShippedLine, "<p class=\"waiting\">卖家还未发货，暂无物流信息。</p>\n");
DORVAN_TEXT(kNoOrderLine, "<p class=\"missing\">很抱歉，没有找到该订单的物流信息。</p>\n");
DORVAN_TEXT(kParcelTitle, "<h3>包裹{{N}}</h3>\n");
DORVAN_TEXT(kCarrierLine, "<li>物流公司：{{CARRIER}}</li>\n<li>运单号码：{{MAIL_NO}}</li>\n");
DORVAN_TEXT(kNumberLine, "<li class=\"wl-orderLP\">物流订单号：<em>{{NUMBER}}</em></li>\n");

platform::Text Fill(platform::Text text, const char* name, const platform::Text& value)
{
    return platform::ReplaceAll(text, std::string("{{") + name + "}}", value);
}

}  // namespace

platform::Text LogisticsDetailPage(const Order& order)
{
    platform::Text page = kPageStart;
    platform::Text line = Fill(kOrderLine, "ID", HtmlEscaped(order.id));
    line = Fill(line, "BUYER", HtmlEscaped(order.buyer));
    page += Fill(line, "ITEM", HtmlEscaped(order.itemTitle));
    if (order.status == OrderStatus::Closed) page += kClosedLine;
    if (!order.shipped) page += kNotShippedLine;
    for (size_t i = 0; order.shipped && i < order.parcels.size(); ++i) {
        const Parcel& parcel = order.parcels[i];
        page += "<div class=\"package\">\n" + Fill(kParcelTitle, "N", std::to_string(i + 1)) + "<ul>\n";
        page += Fill(Fill(kCarrierLine, "CARRIER", HtmlEscaped(parcel.carrier)), "MAIL_NO",
                     HtmlEscaped(parcel.mailNo));
        page += Fill(kNumberLine, "NUMBER", HtmlEscaped(parcel.logisticsNumber));
        page += "</ul>\n<ol>\n";
        for (auto event = parcel.events.rbegin(); event != parcel.events.rend(); ++event)
            page += "<li>" + LocalTimeText(event->time) + " " + HtmlEscaped(event->desc) + "</li>\n";
        page += "</ol>\n</div>\n";
    }
    return page + kPageEnd;
}

void HandleLogisticsDetail(const MarketRequest& request, httplib::Response& res)
{
    if (request.path != "/user/order_detail_new.htm") return ReplyNotFound(res);
    const auto account = request.SignedInAccount();
    if (!account) return RedirectToLogin(request, res);
    auto order = request.market.FindOrder(request.Param("trade_id"), *account);
    if (!order) return ReplyHtml(res, kPageStart + kNoOrderLine + kPageEnd);
    ReplyHtml(res, LogisticsDetailPage(*order));
}

}  // namespace market
