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

// Whether LogisticsInfoText of `replyText` is short (a reply of some tens of
// kilobytes making a text of some thousand lines at most), judged without
// building it and in a moment whatever the reply: a short text is built and
// shown whole at once.
bool LogisticsInfoTextIsShort(const platform::Text& replyText);

// The beginning of LogisticsInfoText(replyText, orderCell), found without
// reading the whole reply: the first waybill's header line and at most
// `eventLines` of its event lines. Always the text's first bytes, ending
// after a line end; empty for a reply without waybills.
platform::Text LogisticsInfoTextBeginning(const platform::Text& replyText, const platform::Text& orderCell,
                                          size_t eventLines);
