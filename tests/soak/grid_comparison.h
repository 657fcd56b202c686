#pragma once
// The rows the grid must hold at the end of the soak, and their comparison
// with the grid: one row per parcel of every order the start of work
// harvested and of every order a watch pass saw awaiting shipment that has
// shipped since without being closed first; each with the parcel's
// logistics number, the status word the program gives the parcel's latest
// action code and the latest event's time as the trace service writes it.
// Orders the program is not meant to show (closed before they shipped,
// closed at the start of work, shipped without a watch seeing them await)
// must not have rows either.
#include <set>
#include <string>
#include <vector>

#include "demo/market_types.h"
#include "platform/grid_store.h"

namespace soak {

struct Comparison {
    int expectedRows = 0;
    int gridRows = 0;
    int matched = 0;
    int mismatched = 0;
    // Rows whose buyer differs from the marketplace's (a reply that named
    // the buyer in UTF-8 is taken as it came): reported, not counted.
    int buyersAsServed = 0;
    // Matched rows whose carrier and waybill (column 3) differ from the
    // marketplace's, for the same reason: reported, not counted.
    int carriersAsServed = 0;
    std::vector<std::string> differences;  // the first few, readable
    std::set<market::Text> ordersWithDifferences;
    bool Exact() const { return mismatched == 0 && matched == expectedRows; }
};

// `shown`: the orders whose rows are expected.
std::set<market::Text> OrdersToShow(const market::DataSet& data, const std::set<market::Text>& harvested,
                                    const std::set<market::Text>& seenAwaiting,
                                    const std::set<market::Text>& closedBeforeShipping);

Comparison CompareGrid(const platform::GridStore& grid, const market::DataSet& data,
                       const std::set<market::Text>& shown);

}  // namespace soak
