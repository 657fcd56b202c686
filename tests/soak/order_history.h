#pragma once
// What the marketplace served for one order, from its request log: every
// request of the order's logistics detail page with its status and fault,
// so that a difference the soak finds can be traced to the replies behind it.
#include <string>
#include <vector>

#include "demo/request_log.h"
#include "platform/text.h"

namespace soak {

// One line per detail request: "HH:MM:SS.mmm status N fault F".
std::vector<std::string> DetailRequestsOf(const market::RequestLog& log, const platform::Text& orderId);

}  // namespace soak
