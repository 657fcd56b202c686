// The status bar's last part tells the seller whether the grid is current:
// when the list of orders was last read, that the marketplace could not be
// reached, or that the sign-in has expired; a good pass clears a warning.
#include <gtest/gtest.h>

#include <ctime>

#include "common/program_values.h"
#include "demo/faults.h"
#include "tracking/market_reach.h"
#include "tracking/order_passes.h"
#include "tracking/refresh.h"
#include "tracking/tracking_texts.h"
#include "tracking_fixture.h"

namespace tracking_test {
namespace {

class MarketReachTest : public TrackingFixture {
protected:
    void SetUp() override
    {
        TrackingFixture::SetUp();
        logisticsRetryCount = 0;
        logisticsRetryWaitMs = 10;
        refreshLookupSpacingMs = 1;
    }
    platform::Text Reach() const { return statusBar_.PartText(kMarketReachPart); }
    bool ReachIsRed() const { return statusBar_.PartTextIsRed(kMarketReachPart); }
    // The texts a pass ending now may show (the minute may turn meanwhile).
    static bool IsReadAtAboutNow(const platform::Text& text, long long before)
    {
        const long long after = std::time(nullptr);
        return text == texts::kLastRefreshPrefix + ClockText(before) ||
               text == texts::kLastRefreshPrefix + ClockText(after);
    }
    static bool IsUnreachableAtAboutNow(const platform::Text& text, long long before)
    {
        const long long after = std::time(nullptr);
        auto at = [](long long moment) {
            return texts::kMarketUnreachablePrefix + ClockText(moment) + texts::kMarketUnreachableSuffix;
        };
        return text == at(before) || text == at(after);
    }
};

TEST_F(MarketReachTest, AFailingTickWarnsInRedAndTheNextGoodTickClearsTheWarning)
{
    StartWithOrders({ShippedOrder("3101", "a", {{}}), AwaitingOrder("3102", "b", 1)});
    OpenSellerDatabase();
    long long before = std::time(nullptr);
    WatchAwaitingOrders();
    HarvestShippedOrders();
    EXPECT_TRUE(IsReadAtAboutNow(Reach(), before)) << Reach();
    EXPECT_FALSE(ReachIsRed());
    const platform::Text message = statusBar_.PartText(1);

    for (market::FaultKind kind : {market::FaultKind::Reset, market::FaultKind::Truncate,
                                   market::FaultKind::Http500, market::FaultKind::Garbage}) {
        Server().Faults().Set("*", market::FaultRule{1.0, {kind}, 0});
        before = std::time(nullptr);
        OnRefreshTimer();
        EXPECT_TRUE(IsUnreachableAtAboutNow(Reach(), before)) << Reach() << " " << static_cast<int>(kind);
        EXPECT_TRUE(ReachIsRed());
        EXPECT_EQ(statusBar_.PartText(1), message) << "the message part is not the warning's";

        Server().Faults().Clear();
        before = std::time(nullptr);
        OnRefreshTimer();
        EXPECT_TRUE(IsReadAtAboutNow(Reach(), before)) << Reach();
        EXPECT_FALSE(ReachIsRed());
    }
    WaitForLookupsToSettle();
}

TEST_F(MarketReachTest, ListRepliesThatEndOnTheLoginPageSayTheSignInHasExpired)
{
    StartWithOrders({ShippedOrder("3201", "a", {{}})});
    OpenSellerDatabase();
    WatchAwaitingOrders();
    HarvestShippedOrders();
    ASSERT_FALSE(ReachIsRed());

    TheMarket().SignOut();
    OnRefreshTimer();
    EXPECT_EQ(Reach(), texts::kSignInExpired);
    EXPECT_TRUE(ReachIsRed());
    WaitForLookupsToSettle();
}

}  // namespace
}  // namespace tracking_test
