#include "dictionary/code_discovery.h"

#include "platform/messages.h"
#include "tracking/logistics_number_fetch.h"

int codeDiscoveryAttempts = 5;
int codeDiscoveryWaitMs = 2000;

namespace {

// The verdict of several asks: any answer wins, then a sign-in that expired.
ReplyVerdict Stronger(ReplyVerdict a, ReplyVerdict b)
{
    if (a == ReplyVerdict::Answered || b == ReplyVerdict::Answered) return ReplyVerdict::Answered;
    if (a == ReplyVerdict::SignedOut || b == ReplyVerdict::SignedOut) return ReplyVerdict::SignedOut;
    return ReplyVerdict::Unreachable;
}

}  // namespace

platform::Text LogisticsNumbersForDiscovery(const platform::Text& orderNumber, ReplyVerdict& verdict)
{
    ReplyVerdict thisAsk = ReplyVerdict::Unreachable;
    platform::Text numbers = FetchLogisticsNumbers(orderNumber, thisAsk);
    verdict = thisAsk;
    platform::ProcessPendingMessages();
    for (int attempt = 1; numbers.empty() && attempt < codeDiscoveryAttempts; ++attempt) {
        platform::WaitWhileProcessing(codeDiscoveryWaitMs);
        numbers = FetchLogisticsNumbers(orderNumber, thisAsk);
        verdict = Stronger(verdict, thisAsk);
        platform::ProcessPendingMessages();
    }
    return numbers;
}
