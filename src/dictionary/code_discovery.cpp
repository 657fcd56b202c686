#include "dictionary/code_discovery.h"

#include "tracking/patient_number_fetch.h"

int codeDiscoveryAttempts = 5;
int codeDiscoveryWaitMs = 2000;

platform::Text LogisticsNumbersForDiscovery(const platform::Text& orderNumber, ReplyVerdict& verdict)
{
    // Every ask but the first is a retry; the first is made whatever the
    // setting says.
    const PatientAsking asking{codeDiscoveryAttempts > 1 ? codeDiscoveryAttempts - 1 : 0,
                               codeDiscoveryWaitMs};
    return AskLogisticsNumbersPatiently(orderNumber, asking, verdict);
}
