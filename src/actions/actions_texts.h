#pragma once
// Texts of the order actions: the buyer message, the logistics detail window
// and the status messages these actions show.
#include "common/texts.h"

namespace texts {

// Pieces of the buyer message: order number, carrier and waybill, latest event.
DORVAN_TEXT(kOrderNumberFullLabel, "订单编号：");
DORVAN_TEXT(kMessageWaybillLabel, "，快递单号：");
DORVAN_TEXT(kMessageLatestStatusLabel, "，最后状态：");

// Full-width colon between carrier name and waybill number in the detail text.
DORVAN_TEXT(kCarrierWaybillColon, "：");
// Closing sentence of the logistics detail text.
DORVAN_TEXT(kAllTraceShownSentence, "以上是所有运送信息。");

// Status messages: "买家：" + buyer + " 的快递信息已经复制，可粘贴并发送信息给买家。"
DORVAN_TEXT(kCopiedBuyerLabel, "买家：");
DORVAN_TEXT(kBuyerMessageCopiedHint, " 的快递信息已经复制，可粘贴并发送信息给买家。");
// "订单编号：" + order + " 已复制！" and "买家名称：" + buyer + " 已复制！"
DORVAN_TEXT(kAlreadyCopiedSuffix, " 已复制！");
DORVAN_TEXT(kBuyerNameCopiedLabel, "买家名称：");
DORVAN_TEXT(kAllTraceInfoCopied, "全部信息已经复制！");
// The order search found no row: "未找到订单：" + the number searched for.
DORVAN_TEXT(kOrderNotFoundLabel, "未找到订单：");

// The logistics detail window.
DORVAN_TEXT(kLogisticsInfoCaption, "物流信息");
DORVAN_TEXT(kLogisticsInfoCopyAll, "复制全部信息");
DORVAN_TEXT(kLogisticsInfoClose, "关闭");

// Shown in the status bar when the logistics detail window closes.
DORVAN_TEXT(kDorvanWelcomeGreeting,
            "欢迎使用 Dorvan 物流跟踪助手！如需定制版本，请联系 dorvan@example.com。");

// Title of the seller's IM reception window: sellerNick + " - 接待中心".
DORVAN_TEXT(kImReceptionTitleSuffix, " - 接待中心");
// Window class of the IM client's reception window.
inline const platform::Text kImReceptionWindowClass = "StandardFrame";

}  // namespace texts
