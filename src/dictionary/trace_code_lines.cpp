#include "dictionary/trace_code_lines.h"

#include "common/patterns.h"
#include "dictionary/dictionary_texts.h"
#include "platform/regex.h"
#include "web/endpoints.h"
#include "web/fetch_page.h"

std::optional<platform::Text> TraceCodeLinesOfReply(const platform::Text& reply)
{
    if (platform::AllMatches(patterns::kWaybill, reply).empty()) return std::nullopt;
    platform::Text lines;
    for (const auto& event : platform::AllMatches(patterns::kEvent, reply))
        lines +=
            texts::kTraceCodeMark + " " + event[1] + " " + texts::kTraceCodeMark + " " + event[3] + "\r\n";
    return lines;
}

std::optional<platform::Text> TraceCodeLines(const platform::Text& logisticsNumber, ReplyVerdict& verdict)
{
    const PageReply reply = FetchPageReply(EndpointAddress(EndpointRole::Trace) + logisticsNumber);
    verdict = VerdictOf(reply);
    return TraceCodeLinesOfReply(platform::TextOfBytes(reply.body));
}
