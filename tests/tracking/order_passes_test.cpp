// The shipped-order harvest, its expansion into one row per parcel, and the
// awaiting-orders watch, against the demo marketplace.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "common/program_values.h"
#include "common/texts.h"
#include "demo/faults.h"
#include "tracking/lookup_settings.h"
#include "tracking/order_passes.h"
#include "tracking/tracking_texts.h"
#include "tracking_fixture.h"

namespace tracking_test {
namespace {

using Rows = std::vector<std::string>;

// Adds nothing to TrackingFixture; each test builds its own demo marketplace orders, runs one pass
// and reads the grid, the fixture's tables and the request log.
class OrderPassesTest : public TrackingFixture {};

TEST_F(OrderPassesTest, HarvestOf31OrdersRequestsFourPagesAndTracesEveryRow)
{
    std::vector<market::Order> orders;
    // Thirty-one shipped orders, one parcel each, with buyers b0 to b30.
    for (int i = 0; i < 31; ++i)
        orders.push_back(ShippedOrder(std::to_string(1000 + i), "b" + std::to_string(i), {{}}));
    StartWithOrders(orders);

    HarvestShippedOrders();

    std::vector<std::string> pages;
    // Only the one character after "pageNum=" is kept, so this holds while page numbers stay below
    // 10; the expected log asks page 1 twice, then pages 2 and 3.
    for (const auto& call : Calls("trade"))
        pages.push_back(call.body.substr(call.body.find("pageNum=") + 8, 1));
    EXPECT_EQ(pages, (Rows{"1", "1", "2", "3"}));
    // Row 0 is the header, so 31 single-parcel orders give 32 rows and row 31 holds the last
    // order, i = 30, whose buyer is "b30".
    EXPECT_EQ(Grid().RowCount(), 32);
    EXPECT_EQ(Grid().Cell(1, 0), "1000");
    EXPECT_EQ(Grid().Cell(31, 1), "b30");
    EXPECT_EQ(statusBar_.PartText(platform::kMessagePart),
              texts::kHarvestCountPrefix + "31" + texts::kHarvestCountSuffix);
    // The harvest leaves the refresh timer at 600000 ms, ten minutes.
    EXPECT_EQ(timer_.Interval(), 600000);

    // Column 4 holds the status word; the last row showing it means the lookups reached the end of
    // the grid.
    ASSERT_TRUE(WaitFor([&] { return Grid().Cell(31, 4) == texts::kShipped; }));
    WaitForLookupsToSettle();
    EXPECT_EQ(Grid().Cell(1, 3), "Carrier1YT10001");
    // No two trace requests were ever served at the same time.
    auto traces = Calls("trace");
    // One trace per row, since each order has exactly one parcel.
    ASSERT_EQ(traces.size(), 31u);
    // The log has millisecond stamps: requests that arrived within the same
    // millisecond are put in order by when they finished.
    std::sort(traces.begin(), traces.end(), [](auto& a, auto& b) {
        return std::tie(a.arrived, a.finished) < std::tie(b.arrived, b.finished);
    });
    // After the sort, each request must have finished no later than the next one arrived; equal
    // stamps pass because the check is less-or-equal.
    for (size_t i = 1; i < traces.size(); ++i) EXPECT_LE(traces[i - 1].finished, traces[i].arrived) << i;
}

TEST_F(OrderPassesTest, ExpansionAddsContinuationRowsInOrderAndDropsClosedOrders)
{
    // Closed orders sit first and last, so dropping them is checked at both ends of the list.
    auto closedFirst = ShippedOrder("201", "closed-a", {{}});
    closedFirst.status = market::OrderStatus::Closed;
    auto closedLast = ShippedOrder("205", "closed-b", {{}, {}});
    closedLast.status = market::OrderStatus::Closed;
    StartWithOrders({closedFirst, ShippedOrder("202", "three", {{}, {}, {}}),
                     ShippedOrder("203", "one", {{}}), ShippedOrder("204", "two", {{}, {}}), closedLast});

    HarvestShippedOrders();

    const std::string same = texts::kSameOrderMarker, buyer = texts::kSameBuyerMarker;
    // Order 202's three parcels give three rows and 204's two give two, six rows in all; each
    // continuation row shows the same-order and same-buyer markers instead of repeating the id and
    // buyer.
    EXPECT_EQ(Column(0), (Rows{"202", same, same, "203", "204", same}));
    EXPECT_EQ(Column(1), (Rows{"three", buyer, buyer, "one", "two", buyer}));
    EXPECT_EQ(Column(2), (Rows{NumberOf("202", 1), NumberOf("202", 2), NumberOf("202", 3), NumberOf("203", 1),
                               NumberOf("204", 1), NumberOf("204", 2)}));
    // Every row, continuation rows included, is traced for its own parcel.
    ASSERT_TRUE(WaitFor([&] { return Grid().Cell(6, 3) == "Carrier2YT2042"; }));
    EXPECT_EQ(Grid().Cell(3, 3), "Carrier3YT2023");
}

TEST_F(OrderPassesTest, AnOrderWithoutNumbersIsAskedABoundedNumberOfTimesAndKept)
{
    // An order planned with no parcels, so its detail request returns no logistics numbers.
    auto noParcels = ShippedOrder("301", "nothing", {});
    StartWithOrders({noParcels, ShippedOrder("302", "fine", {{}})});

    HarvestShippedOrders();

    EXPECT_EQ(Column(0), (Rows{"301", "302"}));
    // Its row stays, with the number column left empty.
    EXPECT_EQ(Column(2), (Rows{"", NumberOf("302", 1)}));
    size_t asked = 0;
    for (const auto& call : Calls("wuliu")) asked += call.query.find("trade_id=301") != std::string::npos;
    // The first request plus logisticsRetryCount further ones, whatever value the fixture sets.
    EXPECT_EQ(asked, 1u + static_cast<size_t>(logisticsRetryCount));
}

TEST_F(OrderPassesTest, WatchRemembersThenInsertsShippedOrdersAtTheTopAndForgetsClosedOnes)
{
    StartWithOrders({AwaitingOrder("401", "w-three", 3), AwaitingOrder("402", "w-closed", 1),
                     AwaitingOrder("403", "w-waits", 1), ShippedOrder("400", "old", {{}})});
    OpenSellerDatabase();
    // Row 1 already holds order 400, so rows the watch inserts must land above it.
    Grid().AppendRow();
    Grid().SetCell(1, 0, "400");

    WatchAwaitingOrders();
    // The first interval the watch gives the timer is 0.
    EXPECT_EQ(timer_.History().front(), 0);
    // The first pass stores all three awaiting orders in ok1Table and moves nothing into ok2Table
    // or the grid.
    EXPECT_EQ(IdsOf(*ok1Table), (Rows{"401", "402", "403"}));
    EXPECT_TRUE(IdsOf(*ok2Table).empty());
    EXPECT_EQ(Column(0), (Rows{"400"}));  // the first pass only remembers

    // 401 now ships with three parcels, 402 closes and 403 keeps waiting.
    TheMarket().Ship("401");
    TheMarket().Close("402");
    WatchAwaitingOrders();

    const std::string same = texts::kSameOrderMarker;
    EXPECT_EQ(Column(0), (Rows{"401", same, same, "400"}));
    // Row 400 was filled only in column 0, so its buyer cell stays empty.
    EXPECT_EQ(Column(1), (Rows{"w-three", texts::kSameBuyerMarker, texts::kSameBuyerMarker, ""}));
    EXPECT_EQ(Column(2), (Rows{NumberOf("401", 1), NumberOf("401", 3), NumberOf("401", 2), ""}));
    // Both the shipped 401 and the closed 402 leave ok1Table; only 403 stays.
    EXPECT_EQ(IdsOf(*ok1Table), (Rows{"403"}));
    EXPECT_TRUE(IdsOf(*ok2Table).empty());
}

TEST_F(OrderPassesTest, AWatchPassWithAFailedPageLeavesTheRememberedOrdersAlone)
{
    std::vector<market::Order> orders;
    for (int i = 0; i < 20; ++i) orders.push_back(AwaitingOrder(std::to_string(500 + i), "w", 1));
    StartWithOrders(orders);
    OpenSellerDatabase();
    WatchAwaitingOrders();
    ASSERT_EQ(IdsOf(*ok1Table).size(), 20u);

    // Requests that fail, or answer with an error page instead of the list,
    // must not make the remembered orders look shipped.
    for (auto kind : {market::FaultKind::Reset, market::FaultKind::Http500}) {
        market::FaultRule failing;
        failing.rate = 1.0;
        failing.kinds = {kind};
        Server().Faults().Set("trade", failing);
        WatchAwaitingOrders();
        EXPECT_EQ(IdsOf(*ok1Table).size(), 20u) << market::FaultKindName(kind);
        EXPECT_TRUE(IdsOf(*ok2Table).empty());
        // Only the header row remains: nothing was inserted.
        EXPECT_EQ(Grid().RowCount(), 1);
    }
    Server().Faults().Clear();
    // After the faults clear, a normal pass still finds all twenty awaiting, so nothing ships and
    // nothing is inserted.
    WatchAwaitingOrders();
    EXPECT_EQ(IdsOf(*ok1Table).size(), 20u);
    EXPECT_EQ(Grid().RowCount(), 1);
}

}  // namespace
}  // namespace tracking_test
