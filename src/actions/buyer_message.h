#pragma once
// What the buyer notification puts on the clipboard, the IM contact address
// it opens for the buyer, and the status message it shows.
#include "platform/text.h"

// "订单编号：" + order number + "，快递单号：" + carrier and waybill (grid
// column 3) + "，最后状态：" + time (column 5) + "," + description (column 6),
// without a line end.
platform::Text BuyerMessage(const platform::Text& orderNumber, const platform::Text& column3,
                            const platform::Text& column5, const platform::Text& column6);

// The IM contact address for `buyer`: the buyer's name converted to UTF-8 and
// percent-encoded, the seller's name percent-encoded from its own bytes.
platform::Text ImContactAddress(const platform::Text& buyer, const platform::Text& sellerNick);

// "买家：" + buyer + " 的快递信息已经复制，可粘贴并发送信息给买家。"
platform::Text BuyerMessageCopiedStatus(const platform::Text& buyer);
