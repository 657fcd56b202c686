#pragma once
// The logistics numbers that code discovery works on. The lookup answers
// empty text for an order that is not shipped yet, mistyped or unknown, so
// discovery asks a bounded number of times before it gives up.
#include "platform/text.h"

// How many times discovery asks for an order's logistics numbers, and how
// many milliseconds it waits (window messages handled) between two asks.
extern int codeDiscoveryAttempts;
extern int codeDiscoveryWaitMs;

// FetchLogisticsNumbers, asked until it answers something, at most
// codeDiscoveryAttempts times (at least once), with pending window messages
// handled after every ask. Gives its last answer: the numbers joined by ";",
// "该订单已关闭", or empty text when every ask came back empty.
// `answered` tells whether any ask reached the marketplace (a reply that
// arrived whole).
platform::Text LogisticsNumbersForDiscovery(const platform::Text& orderNumber, bool& answered);
