#include "dictionary/code_discovery.h"

#include "platform/messages.h"
#include "tracking/logistics_lookup.h"

int codeDiscoveryAttempts = 5;
int codeDiscoveryWaitMs = 2000;

platform::Text LogisticsNumbersForDiscovery(const platform::Text& orderNumber, bool& answered)
{
    bool thisAsk = false;
    platform::Text numbers = FetchLogisticsNumbers(orderNumber, thisAsk);
    answered = thisAsk;
    platform::ProcessPendingMessages();
    for (int attempt = 1; numbers.empty() && attempt < codeDiscoveryAttempts; ++attempt) {
        platform::WaitWhileProcessing(codeDiscoveryWaitMs);
        numbers = FetchLogisticsNumbers(orderNumber, thisAsk);
        answered = answered || thisAsk;
        platform::ProcessPendingMessages();
    }
    return numbers;
}
