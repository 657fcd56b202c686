#include "tracking/patient_number_fetch.h"

#include "platform/messages.h"
#include "tracking/logistics_number_fetch.h"

namespace {

// The verdict of several asks: any answer wins, then a sign-in that expired.
ReplyVerdict Stronger(ReplyVerdict a, ReplyVerdict b)
{
    if (a == ReplyVerdict::Answered || b == ReplyVerdict::Answered) return ReplyVerdict::Answered;
    if (a == ReplyVerdict::SignedOut || b == ReplyVerdict::SignedOut) return ReplyVerdict::SignedOut;
    return ReplyVerdict::Unreachable;
}

}  // namespace

platform::Text AskLogisticsNumbersPatiently(const platform::Text& orderNumber, const PatientAsking& asking,
                                            ReplyVerdict& verdict)
{
    ReplyVerdict thisAsk = ReplyVerdict::Unreachable;
    platform::Text numbers = FetchLogisticsNumbers(orderNumber, thisAsk);
    verdict = thisAsk;
    platform::ProcessPendingMessages();
    for (int retry = 0; numbers.empty() && retry < asking.retries; ++retry) {
        platform::WaitWhileProcessing(asking.waitMs);
        numbers = FetchLogisticsNumbers(orderNumber, thisAsk);
        verdict = Stronger(verdict, thisAsk);
        platform::ProcessPendingMessages();
    }
    return numbers;
}
