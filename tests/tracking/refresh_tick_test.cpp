// The refresh tick on rows whose logistics numbers stayed empty, on orders
// kept remembered without numbers, and when something in the tick throws.
#include <gtest/gtest.h>

#include <new>

#include "common/program_values.h"
#include "common/texts.h"
#include "demo/faults.h"
#include "tracking/lookup_settings.h"
#include "tracking/order_passes.h"
#include "tracking/refresh.h"
#include "tracking_fixture.h"

namespace tracking_test {
namespace {

using Rows = std::vector<std::string>;

class RefreshTickTest : public TrackingFixture {
protected:
    void SetUp() override
    {
        TrackingFixture::SetUp();
        // An order whose numbers come back empty is asked twice more.
        logisticsRetryCount = 2;
    }
    size_t DetailRequestsOf(const std::string& orderId)
    {
        size_t asked = 0;
        for (const auto& call : Calls("wuliu"))
            asked += call.query.find("trade_id=" + orderId) != std::string::npos;
        return asked;
    }
    // Puts `parcels` parcels into the market's order `orderId`, shipped.
    void GiveParcels(const std::string& orderId, int parcels)
    {
        market::DataSet data = TheMarket().Snapshot();
        for (auto& order : data.orders) {
            if (order.id != orderId) continue;
            const auto planned = ShippedOrder(orderId, order.buyer, std::vector<ParcelPlan>(parcels));
            order.parcels = planned.parcels;
            order.status = market::OrderStatus::Shipped;
            order.shipped = true;
        }
        TheMarket().ReplaceData(data);
    }
};

TEST_F(RefreshTickTest, ARowWhoseNumbersStayedEmptyIsAskedAgainAndThenFilledAndExpanded)
{
    StartWithOrders({ShippedOrder("1901", "late", {}), ShippedOrder("1902", "fine", {{}})});
    HarvestShippedOrders();
    ASSERT_EQ(Column(2), (Rows{"", NumberOf("1902", 1)}));
    WaitForLookupsToSettle();

    OnRefreshTimer();  // still no numbers: asked once, nothing traced for it
    EXPECT_EQ(DetailRequestsOf("1901"), 1u + 2u + 1u);
    GiveParcels("1901", 2);
    OnRefreshTimer();
    WaitForLookupsToSettle();

    const std::string same = texts::kSameOrderMarker;
    EXPECT_EQ(Column(0), (Rows{"1901", same, "1902"}));
    EXPECT_EQ(Column(2), (Rows{NumberOf("1901", 1), NumberOf("1901", 2), NumberOf("1902", 1)}));
    EXPECT_EQ(Grid().Cell(1, 3), "Carrier1YT19011");
    EXPECT_EQ(Grid().Cell(2, 3), "Carrier2YT19012");
    for (const auto& call : Calls("trace")) EXPECT_NE(call.query.back(), '=') << "a lookup without a number";
}

TEST_F(RefreshTickTest, AShippedOrderKeptWithoutNumbersIsAskedOncePerPassAfterItsFirst)
{
    StartWithOrders({AwaitingOrder("2001", "w", 1)});
    OpenSellerDatabase();
    WatchAwaitingOrders();
    GiveParcels("2001", 0);

    WatchAwaitingOrders();
    EXPECT_EQ(DetailRequestsOf("2001"), 1u + 2u);
    WatchAwaitingOrders();
    EXPECT_EQ(DetailRequestsOf("2001"), 1u + 2u + 1u);
    OnRefreshTimer();
    EXPECT_EQ(DetailRequestsOf("2001"), 1u + 2u + 2u);
    EXPECT_EQ(IdsOf(*ok1Table), (Rows{"2001"}));

    GiveParcels("2001", 1);
    WatchAwaitingOrders();
    EXPECT_EQ(Column(2), (Rows{NumberOf("2001", 1)}));
    EXPECT_TRUE(IdsOf(*ok1Table).empty());
}

// The start of work's harvest failed; an order awaiting at the start ships
// without numbers, so the first tick's watch keeps it remembered while the
// tick's retried harvest lists it. When the numbers come, the watch must not
// put the order at the top a second time.
TEST_F(RefreshTickTest, AnOrderARetriedHarvestListedIsNotInsertedAgainByTheWatch)
{
    StartWithOrders({AwaitingOrder("2101", "w", 1), ShippedOrder("2102", "s", {{}})});
    OpenSellerDatabase();
    WatchAwaitingOrders();
    market::FaultRule failing;
    failing.rate = 1.0;
    failing.kinds = {market::FaultKind::Http500};
    Server().Faults().Set("trade", failing);
    HarvestShippedOrders();
    Server().Faults().Clear();
    ASSERT_TRUE(harvestPending);
    GiveParcels("2101", 0);

    OnRefreshTimer();  // the watch keeps 2101; the retried harvest lists it
    ASSERT_EQ(IdsOf(*ok1Table), (Rows{"2101"}));
    GiveParcels("2101", 1);
    OnRefreshTimer();
    OnRefreshTimer();
    WaitForLookupsToSettle();

    EXPECT_EQ(Column(0), (Rows{"2101", "2102"}));
    EXPECT_EQ(Column(2), (Rows{NumberOf("2101", 1), NumberOf("2102", 1)}));
    EXPECT_TRUE(IdsOf(*ok1Table).empty());
}

// A timer whose first change throws, as a failing platform call would.
class ThrowingOnceTimer : public test_support::RecordingTimer {
public:
    void SetInterval(int milliseconds) override
    {
        if (!thrown_) {
            thrown_ = true;
            throw std::bad_alloc();
        }
        RecordingTimer::SetInterval(milliseconds);
    }

private:
    bool thrown_ = false;
};

TEST_F(RefreshTickTest, ATickInWhichSomethingThrowsStillRearmsTheTimer)
{
    ThrowingOnceTimer timer;
    时钟1 = &timer;
    EXPECT_NO_THROW(OnRefreshTimer());
    EXPECT_EQ(timer.Interval(), kRefreshIntervalMs);
    时钟1 = &timer_;
}

}  // namespace
}  // namespace tracking_test
