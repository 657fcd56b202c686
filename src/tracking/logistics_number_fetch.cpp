#include "tracking/logistics_number_fetch.h"

#include "common/patterns.h"
#include "common/texts.h"
#include "platform/regex.h"
#include "web/endpoints.h"

platform::Text FetchLogisticsNumbers(const platform::Text& orderNumber)
{
    ReplyVerdict verdict = ReplyVerdict::Unreachable;
    return FetchLogisticsNumbers(orderNumber, verdict);
}

platform::Text FetchLogisticsNumbers(const platform::Text& orderNumber, ReplyVerdict& verdict)
{
    const PageReply page = FetchPageReply(EndpointAddress(EndpointRole::Logistics) + orderNumber);
    verdict = VerdictOf(page);
    const platform::Text reply = platform::TextOfBytes(page.body);
    if (platform::Contains(reply, texts::kOrderClosed)) return texts::kOrderClosed;
    platform::Text numbers;
    for (const auto& match : platform::AllMatches(patterns::kLogisticsNumber, reply)) {
        if (!numbers.empty()) numbers += ";";
        numbers += match[1];
    }
    return numbers;
}
