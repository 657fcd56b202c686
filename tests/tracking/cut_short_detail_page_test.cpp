// A logistics detail page that comes back cut short (a reply that stops
// before the page's end) is no answer: the order is asked again, and no
// parcel of it is lost.
#include <gtest/gtest.h>

#include "common/program_values.h"
#include "demo/faults.h"
#include "tracking/lookup_settings.h"
#include "tracking/order_passes.h"
#include "tracking_fixture.h"

namespace tracking_test {
namespace {

using Rows = std::vector<std::string>;

class CutShortDetailPageTest : public TrackingFixture {
protected:
    void SetUp() override
    {
        TrackingFixture::SetUp();
        // An order whose numbers come back empty is asked twice more.
        logisticsRetryCount = 2;
    }
};

TEST_F(CutShortDetailPageTest, AShippedOrderWhosePageIsCutAfterItsFirstParcelKeepsEveryParcel)
{
    StartWithOrders({AwaitingOrder("3001", "w", 3)});
    OpenSellerDatabase();
    WatchAwaitingOrders();
    // Shipped: the first parcel's long trace fills the middle half of the
    // page, so every cut of the market's truncation falls after the first
    // logistics number and before the second.
    market::DataSet data;
    data.orders = {ShippedOrder("3001", "w", {ParcelPlan{"GOT", 3600, 40}, {}, {}})};
    TheMarket().ReplaceData(data);

    Server().Faults().Set("wuliu", market::FaultRule{1.0, {market::FaultKind::Truncate}, 0});
    WatchAwaitingOrders();
    Server().Faults().Clear();
    WatchAwaitingOrders();

    EXPECT_EQ(Column(2), (Rows{NumberOf("3001", 1), NumberOf("3001", 3), NumberOf("3001", 2)}));
    EXPECT_TRUE(IdsOf(*ok1Table).empty());
}

}  // namespace
}  // namespace tracking_test
