#pragma once
// Chinese texts shared by several subsystems, converted once from the UTF-8
// of this source into the program's code page 936. Texts that only one
// subsystem uses live in that subsystem's own texts header.
#include "platform/text.h"

#define DORVAN_TEXT(name, utf8) inline const platform::Text name = platform::GbkFromUtf8(utf8)

namespace texts {

// Status words of the order grid's column 4.
DORVAN_TEXT(kSigned, "已签收");
DORVAN_TEXT(kSignedByAgent, "代签收");
DORVAN_TEXT(kShipped, "已发货");
DORVAN_TEXT(kTransitWarehouse, "中转仓");
DORVAN_TEXT(kDelivering, "派件中");
DORVAN_TEXT(kRefused, "已拒签");
DORVAN_TEXT(kInTransit, "运送中");

// Markers of a continuation row (columns 0 and 1).
DORVAN_TEXT(kSameOrderMarker, "同上(同单多个物流编号)");
DORVAN_TEXT(kSameBuyerMarker, "同上");

// The answer of the logistics detail page for a closed order.
DORVAN_TEXT(kOrderClosed, "该订单已关闭");

}  // namespace texts
