#pragma once
// The data set as JSON in UTF-8, for tests that compare what the program
// shows with what the market holds.
#include <string>

#include "market_types.h"

namespace market {

// {"orders":[{"id","buyer","itemTitle","created","status" ("awaiting",
// "shipped", "closed"),"shipped","listedAs" ("SEND", "PAID" or ""),
// "parcels":[{"logisticsNumber","mailNo","carrier","upcoming" (count),
// "events":[{"action","time","desc"}]}]}]} — orders newest first, events
// oldest first, times as the trace service writes them.
std::string DataSetJson(const DataSet& data);

}  // namespace market
