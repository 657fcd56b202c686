#pragma once
// The logistics numbers that code discovery works on. The lookup answers
// empty text for an order that is not shipped yet, mistyped or unknown, so
// discovery asks a bounded number of times before it gives up.
#include "platform/text.h"
#include "web/fetch_page.h"

// How many times discovery asks for an order's logistics numbers, and how
// many milliseconds it waits (window messages handled) between two asks.
extern int codeDiscoveryAttempts;
extern int codeDiscoveryWaitMs;

// FetchLogisticsNumbers, asked until it answers something, at most
// codeDiscoveryAttempts times (at least once), with pending window messages
// handled after every ask. Gives its last answer: the numbers joined by ";",
// "该订单已关闭", or empty text when every ask came back empty.
// `verdict` tells what the asks showed of the marketplace: answered when any
// ask was answered (web/fetch_page.h), else signed out when any reply ended
// on the login page, else unreachable.
platform::Text LogisticsNumbersForDiscovery(const platform::Text& orderNumber, ReplyVerdict& verdict);
