// The status bar's last part tells the seller whether the grid is current,
// judging each start of work and each refresh tick as a whole: fresh only
// when every page of every list pass was read and the trace lookups were
// answered; otherwise, in red, why not and since when the grid is current.
// A good tick clears the warning.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "common/program_values.h"
#include "demo/faults.h"
#include "platform/messages.h"
#include "tracking/lookup_settings.h"
#include "tracking/market_reach.h"
#include "tracking/order_passes.h"
#include "tracking/refresh.h"
#include "tracking/tick_report.h"
#include "tracking/tracking_texts.h"
#include "tracking_fixture.h"

namespace tracking_test {
namespace {

// One bad start of work: the fault the marketplace shows, and what the
// status bar's last part then says.
struct BadTick {
    const char* what;
    std::string endpoint;  // where the fault is aimed ("" for none)
    market::FaultKind kind;
    ReachState expected;
};

void PrintTo(const BadTick& c, std::ostream* out)
{
    *out << c.what;
}

class MarketReachTest : public TrackingFixture, public ::testing::WithParamInterface<BadTick> {
protected:
    void SetUp() override
    {
        TrackingFixture::SetUp();
        // An order whose numbers come back empty is not asked again.
        logisticsRetryCount = 0;
    }
    // Twenty shipped orders fill two pages of the shipped list; one order
    // awaits shipment.
    void StartWithTwoPagesOfOrders()
    {
        std::vector<market::Order> orders;
        for (int i = 0; i < 20; ++i) orders.push_back(ShippedOrder(std::to_string(4100 + i), "b", {{}}));
        orders.push_back(AwaitingOrder("4200", "c", 1));
        StartWithOrders(orders);
        OpenSellerDatabase();
    }
    // The first passes, judged as the start of work judges them.
    void StartOfWork()
    {
        BeginTickReport();
        WatchAwaitingOrders();
        HarvestShippedOrders();
        EndTickReport();
    }
    // The part once the tick's lookups have told (it says "正在刷新…" until
    // then).
    platform::Text SettledReach()
    {
        WaitFor([this] { return Reach() != texts::kRefreshing; });
        WaitForLookupsToSettle();
        return Reach();
    }
    platform::Text Reach() const { return statusBar_.PartText(platform::kMarketReachPart); }
    bool ReachIsRed() const { return statusBar_.PartTextIsRed(platform::kMarketReachPart); }
    // The texts a tick begun at `began` may show (the minute may turn
    // meanwhile).
    static bool ShowsFreshSince(const platform::Text& text, long long began)
    {
        const long long after = std::time(nullptr);
        return text == MarketReachText(ReachState::Fresh, began) ||
               text == MarketReachText(ReachState::Fresh, after);
    }
    int ExpiryBalloons() const
    {
        int count = 0;
        for (const auto& balloon : tray_.Balloons())
            if (balloon.text == texts::kSignInExpired) ++count;
        return count;
    }
};

TEST_P(MarketReachTest, ABadStartOfWorkSaysWhyInRedAndTheNextGoodTickClearsIt)
{
    const BadTick& c = GetParam();
    StartWithTwoPagesOfOrders();
    if (!c.endpoint.empty()) Server().Faults().Set(c.endpoint, market::FaultRule{1.0, {c.kind}, 0});
    const long long began = std::time(nullptr);
    StartOfWork();
    const platform::Text shown = SettledReach();
    if (c.expected == ReachState::Fresh) {
        EXPECT_TRUE(ShowsFreshSince(shown, began)) << shown;
    } else {
        // No fresh tick yet in this run.
        EXPECT_EQ(shown, MarketReachText(c.expected, -1));
    }
    EXPECT_EQ(ReachIsRed(), MarketReachIsRed(c.expected));
    EXPECT_EQ(ExpiryBalloons(), c.expected == ReachState::SignedOut ? 1 : 0);
    EXPECT_NE(statusBar_.PartToolTip(platform::kMarketReachPart), "");

    Server().Faults().Clear();
    const long long goodBegan = std::time(nullptr);
    OnRefreshTimer();
    EXPECT_TRUE(ShowsFreshSince(SettledReach(), goodBegan)) << Reach();
    EXPECT_FALSE(ReachIsRed());
    EXPECT_FALSE(SignInExpired());
    EXPECT_EQ(Column(0).size(), 20u) << "every shipped order is listed once";
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, MarketReachTest,
    ::testing::Values(
        BadTick{"all good", "", market::FaultKind::Http500, ReachState::Fresh},
        BadTick{"page 2 of the shipped list fails on every try", "trade@SEND-2", market::FaultKind::Http500,
                ReachState::ListIncomplete},
        BadTick{"every list request fails", "trade", market::FaultKind::Reset, ReachState::Unreachable},
        BadTick{"every list reply is garbage", "trade", market::FaultKind::Garbage, ReachState::Unreachable},
        BadTick{"the list is good and every trace fails", "trace", market::FaultKind::Http500,
                ReachState::TracesFailed},
        BadTick{"signed out on page 2 only", "trade@SEND-2", market::FaultKind::SignedOut,
                ReachState::SignedOut}),
    [](const ::testing::TestParamInfo<BadTick>& info) { return "Case" + std::to_string(info.index); });

class TickReportTest : public MarketReachTest {};

// A warning after a good tick tells since when the grid is current; the
// part says "正在刷新…" while a tick runs; the sign-in's expiry is told once
// however many ticks find it.
TEST_F(TickReportTest, AWarningNamesTheLastFreshTickAndAnExpiryIsToldOnce)
{
    StartWithTwoPagesOfOrders();
    const long long began = std::time(nullptr);
    StartOfWork();
    ASSERT_TRUE(ShowsFreshSince(SettledReach(), began)) << Reach();
    const platform::Text freshText = Reach();

    Server().Faults().Set("trade", market::FaultRule{1.0, {market::FaultKind::Reset}, 0});
    OnRefreshTimer();
    EXPECT_EQ(SettledReach(), texts::kMarketUnreachablePrefix + platform::Right(freshText, 5));
    EXPECT_TRUE(ReachIsRed());

    Server().Faults().Clear();
    TheMarket().SignOut();
    OnRefreshTimer();
    OnRefreshTimer();
    EXPECT_EQ(SettledReach(), texts::kSignInExpired);
    EXPECT_EQ(ExpiryBalloons(), 1);
    ASSERT_EQ(tray_.Balloons().back().title, sellerNick);
    EXPECT_TRUE(SignInExpired());

    BeginTickReport();
    EXPECT_EQ(Reach(), texts::kRefreshing);
    EXPECT_FALSE(ReachIsRed());
    EndTickReport();
    WaitForLookupsToSettle();
}

long long testClockNow = 0;
long long TestClock()
{
    return testClockNow;
}

// A tick whose lookups all fail, or whose list cannot be read, names the
// last tick that was wholly good, not its own start.
TEST_F(TickReportTest, EveryRedStateNamesTheStartOfTheLastWhollyGoodTick)
{
    StartWithTwoPagesOfOrders();
    const long long goodAt = std::time(nullptr) - 3600;
    testClockNow = goodAt;
    SetTickReportClock(&TestClock);
    StartOfWork();
    EXPECT_EQ(SettledReach(), MarketReachText(ReachState::Fresh, goodAt));

    testClockNow = goodAt + 1800;
    Server().Faults().Set("trace", market::FaultRule{1.0, {market::FaultKind::Http500}, 0});
    OnRefreshTimer();
    EXPECT_EQ(SettledReach(), MarketReachText(ReachState::TracesFailed, goodAt));
    EXPECT_NE(statusBar_.PartToolTip(platform::kMarketReachPart).find(DateTimeText(goodAt)),
              std::string::npos);

    testClockNow = goodAt + 2400;
    Server().Faults().Set("trade", market::FaultRule{1.0, {market::FaultKind::Reset}, 0});
    OnRefreshTimer();
    EXPECT_EQ(SettledReach(), MarketReachText(ReachState::Unreachable, goodAt));
    SetTickReportClock(nullptr);
}

}  // namespace
}  // namespace tracking_test
