#include "tests/soak/grid_comparison.h"

#include <map>

#include "common/status_dictionary.h"
#include "common/status_words.h"
#include "common/texts.h"
#include "demo/replies.h"

namespace soak {
namespace {

constexpr size_t kDifferencesShown = 8;

struct GridRow {
    int row = 0;
    platform::Text order;  // of the main row above a continuation row
    platform::Text buyer;
    platform::Text number, waybill, word, time;
};

// The word the program shows for an action code: the dictionary's name
// when it is one of the coloured words, "运送中" for everything else.
platform::Text WordOf(const std::string& action)
{
    const platform::Text word = LookUpStatusWord(action);
    return ColourOfStatusWord(word) ? word : texts::kInTransit;
}

std::vector<GridRow> RowsOf(const platform::GridStore& grid)
{
    std::vector<GridRow> rows;
    platform::Text order, buyer;
    for (int r = 1; r < grid.RowCount(); ++r) {
        if (grid.Cell(r, 1) != texts::kSameBuyerMarker) {
            order = grid.Cell(r, 0);
            buyer = grid.Cell(r, 1);
        }
        rows.push_back({r, order, buyer, grid.Cell(r, 2), grid.Cell(r, 3), grid.Cell(r, 4), grid.Cell(r, 5)});
    }
    return rows;
}

std::string Utf8(const platform::Text& text)
{
    return platform::Utf8FromGbk(text);
}

class Differences {
public:
    explicit Differences(Comparison& comparison) : comparison_(comparison) {}
    void Add(const std::string& text)
    {
        ++comparison_.mismatched;
        if (comparison_.differences.size() < kDifferencesShown) comparison_.differences.push_back(text);
    }

private:
    Comparison& comparison_;
};

}  // namespace

std::set<market::Text> OrdersToShow(const market::DataSet& data, const std::set<market::Text>& harvested,
                                    const std::set<market::Text>& seenAwaiting,
                                    const std::set<market::Text>& closedBeforeShipping)
{
    std::set<market::Text> shown;
    for (const auto& order : data.orders) {
        if (harvested.count(order.id) > 0) {
            shown.insert(order.id);
        } else if (seenAwaiting.count(order.id) > 0 && order.status == market::OrderStatus::Shipped &&
                   closedBeforeShipping.count(order.id) == 0) {
            shown.insert(order.id);
        }
    }
    return shown;
}

Comparison CompareGrid(const platform::GridStore& grid, const market::DataSet& data,
                       const std::set<market::Text>& shown)
{
    Comparison comparison;
    Differences differences(comparison);
    const std::vector<GridRow> rows = RowsOf(grid);
    comparison.gridRows = static_cast<int>(rows.size());
    std::multimap<platform::Text, const GridRow*> byNumber;
    for (const auto& row : rows) byNumber.emplace(row.number, &row);

    std::set<platform::Text> expectedNumbers;
    for (const auto& order : data.orders) {
        if (shown.count(order.id) == 0) continue;
        for (const auto& parcel : order.parcels) {
            ++comparison.expectedRows;
            expectedNumbers.insert(parcel.logisticsNumber);
            const std::string where = "order " + order.id + " parcel " + parcel.logisticsNumber;
            const auto count = byNumber.count(parcel.logisticsNumber);
            if (count != 1) {
                comparison.ordersWithDifferences.insert(order.id);
                differences.Add(where + ": " + std::to_string(count) + " rows");
                continue;
            }
            const GridRow& row = *byNumber.find(parcel.logisticsNumber)->second;
            const platform::Text word = parcel.events.empty() ? "" : WordOf(parcel.events.back().action);
            const platform::Text time =
                parcel.events.empty() ? "" : market::LocalTimeText(parcel.events.back().time);
            if (row.order != order.id || row.word != word || row.time != time) {
                comparison.ordersWithDifferences.insert(order.id);
                differences.Add(where + " at row " + std::to_string(row.row) + ": order " + row.order +
                                ", \"" + Utf8(row.word) + "\" " + row.time + " instead of \"" + Utf8(word) +
                                "\" " + time);
                continue;
            }
            ++comparison.matched;
            if (row.buyer != order.buyer) ++comparison.buyersAsServed;
            if (row.waybill != parcel.carrier + parcel.mailNo) ++comparison.carriersAsServed;
        }
    }
    for (const auto& row : rows) {
        if (expectedNumbers.count(row.number) > 0) continue;
        differences.Add("row " + std::to_string(row.row) + " not expected: order " + row.order +
                        ", number \"" + row.number + "\", \"" + Utf8(row.word) + "\"");
    }
    return comparison;
}

}  // namespace soak
