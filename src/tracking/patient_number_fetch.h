#pragma once
// Asking patiently for an order's logistics numbers. The marketplace answers
// empty text for an order whose parcels it has not listed yet (or one that
// is mistyped or unknown), so the ask is repeated, a while apart, until
// something comes back or the tries run out. Each caller brings its own
// patience: the order passes (row_expansion.h) and code discovery
// (dictionary/code_discovery.h).
//
// User-interface thread only: window messages are handled after every ask
// and while waiting between asks, so the program stays responsive. Nothing
// here raises but out of memory.
#include "platform/text.h"
#include "web/fetch_page.h"

// How patiently to ask.
struct PatientAsking {
    // Further asks after the first while the answer stays empty; 0 or below:
    // the first ask only.
    int retries = 0;
    // Milliseconds waited, messages handled, before each further ask.
    int waitMs = 0;
};

// FetchLogisticsNumbers (logistics_number_fetch.h), asked once and then again
// up to asking.retries times while the answer is empty, waiting
// asking.waitMs before each further ask; pending window messages handled
// after every ask. Gives the last answer: the numbers joined by ";",
// "该订单已关闭", or empty text when every ask came back empty. `verdict`
// tells what the asks showed of the marketplace: answered when any ask was
// answered (web/fetch_page.h), else signed out when any reply ended on the
// login page, else unreachable.
platform::Text AskLogisticsNumbersPatiently(const platform::Text& orderNumber, const PatientAsking& asking,
                                            ReplyVerdict& verdict);
