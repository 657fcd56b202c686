#include "im_contact.h"

#include "common/texts.h"
#include "replies.h"

namespace market {
namespace {

DORVAN_TEXT(kContactPage, R"HTML(<!DOCTYPE html>
<html>
<head><meta http-equiv="Content-Type" content="text/html; charset=gbk"><title>阿里旺旺</title></head>
<body><p>正在打开阿里旺旺，请稍候……</p></body>
</html>
)HTML");

}  // namespace

void HandleImContact(const MarketRequest& request, httplib::Response& res, ImReceptionWindows& windows)
{
    if (request.path != "/getcid.aw") return ReplyNotFound(res);
    ImContact contact;
    contact.buyer = platform::GbkFromUtf8(request.Param("uid"));
    std::string from = request.Param("fromid");
    const std::string site = "cntaobao";
    contact.seller = from.rfind(site, 0) == 0 ? from.substr(site.size()) : from;
    contact.query = request.query;
    request.market.RecordImContact(contact);
    if (request.market.Options().imWindow) windows.Open(ReceptionWindowTitle(request.market.SellerNick()));
    ReplyHtml(res, kContactPage);
}

}  // namespace market
