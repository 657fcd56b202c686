#pragma once
// The text of the logistics detail window, built from one trace reply.
#include "platform/text.h"

// For each waybill of `replyText`, in reply order: the header line
// "订单编号：" + orderCell + " " + carrier + "：" + waybill, then one line
// time + "," + description per event of the whole reply, then an empty line;
// every line ends in CR LF. Last comes "以上是所有运送信息。" without a line end.
// A hostile reply cannot make the text grow without bound: no further block
// is added once the text has passed several megabytes.
platform::Text LogisticsInfoText(const platform::Text& replyText, const platform::Text& orderCell);
