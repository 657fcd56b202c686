#include "actions/buyer_message.h"

#include "actions/actions_texts.h"
#include "actions/url_encode.h"
#include "web/endpoints.h"

platform::Text BuyerMessage(const platform::Text& orderNumber, const platform::Text& column3,
                            const platform::Text& column5, const platform::Text& column6)
{
    return texts::kOrderNumberFullLabel + orderNumber + texts::kMessageWaybillLabel + column3 +
           texts::kMessageLatestStatusLabel + column5 + "," + column6;
}

platform::Text ImContactAddress(const platform::Text& buyer, const platform::Text& sellerNick)
{
    return EndpointAddress(EndpointRole::ImContact) + UrlEncode(ToUtf8(buyer)) +
           "&site=cntaobao&fromid=cntaobao" + UrlEncode(sellerNick);
}

platform::Text BuyerMessageCopiedStatus(const platform::Text& buyer)
{
    return texts::kCopiedBuyerLabel + buyer + texts::kBuyerMessageCopiedHint;
}
