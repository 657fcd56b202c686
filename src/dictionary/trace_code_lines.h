#pragma once
// The action codes that occur in one parcel's trace, as lines for the code
// maintenance window: "█ " + action code + " █ " + description + CR LF per
// event, in reply order (the event time is left out).
#include <optional>

#include "platform/text.h"
#include "web/fetch_page.h"

// The lines of a trace reply; nothing when the reply holds no waybill (then
// it is no trace at all). A waybill without events gives empty text.
std::optional<platform::Text> TraceCodeLinesOfReply(const platform::Text& reply);
// Requests the trace of `logisticsNumber` from the trace service (a GET) and
// gives the lines of its reply as TraceCodeLinesOfReply does.
// `verdict` tells what the reply showed of the marketplace (web/fetch_page.h).
std::optional<platform::Text> TraceCodeLines(const platform::Text& logisticsNumber, ReplyVerdict& verdict);
