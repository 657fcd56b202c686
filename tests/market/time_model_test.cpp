// Time moving on: orders ship, parcels advance, orders close and come in;
// the replies the program reads follow.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/patterns.h"
#include "common/texts.h"
#include "demo/parcel_journey.h"
#include "demo/time_model.h"
#include "platform/regex.h"
#include "tests/support/market_fixture.h"
#include "tracking/sold_orders_query.h"

namespace market_test {
using namespace test_support;
namespace {

using platform::AllMatches;

TEST(TimeModel, ShippingRevealsTheConsignmentOfEveryParcel)
{
    market::DataGenerator generator(5);
    market::Order order = generator.NewAwaitingOrder(1000);
    ASSERT_EQ(order.status, market::OrderStatus::Awaiting);
    EXPECT_TRUE(market::ShipOrder(order, 2000));
    EXPECT_FALSE(market::ShipOrder(order, 3000));
    EXPECT_EQ(order.status, market::OrderStatus::Shipped);
    for (const auto& parcel : order.parcels) {
        ASSERT_EQ(parcel.events.size(), 1u);
        EXPECT_EQ(parcel.events[0].action, "CONSIGN");
        EXPECT_EQ(parcel.events[0].time, 2000);
    }
}

TEST(TimeModel, AdvancingNeverGoesBackInTimeAndEnds)
{
    market::DataGenerator generator(6);
    market::Order order = generator.NewAwaitingOrder(1000);
    market::ShipOrder(order, 5000);
    auto& parcel = order.parcels[0];
    ASSERT_TRUE(market::AdvanceParcel(parcel, 4000));  // a clock that lags behind
    EXPECT_EQ(parcel.events.back().time, 5001);
    while (market::AdvanceParcel(parcel, 9000)) {
    }
    EXPECT_TRUE(parcel.upcoming.empty());
    EXPECT_TRUE(market::IsFinalCode(parcel.events.back().action));
    EXPECT_TRUE(market::CloseOrder(order));
    EXPECT_FALSE(market::CloseOrder(order));
}

TEST(TimeModel, TicksAreSeededAndKeepOrdersComing)
{
    auto run = [](std::uint64_t seed) {
        market::DataGenerator generator(seed);
        market::DataSet data = generator.Generate(20, 100000);
        market::RandomSource clock(seed);
        std::vector<std::string> happened;
        for (int i = 0; i < 30; ++i) {
            auto report = market::Tick(data, generator, clock, 100000 + i * 60);
            for (const auto& id : report.shippedOrders) happened.push_back("ship " + id);
            for (const auto& lp : report.advancedParcels) happened.push_back("advance " + lp);
            for (const auto& id : report.newOrders) happened.push_back("new " + id);
        }
        return happened;
    };
    auto first = run(11);
    EXPECT_EQ(first, run(11));
    EXPECT_NE(first, run(12));
    EXPECT_GT(std::count_if(first.begin(), first.end(),
                            [](const std::string& s) { return s.rfind("ship", 0) == 0; }),
              3);
    EXPECT_GT(std::count_if(first.begin(), first.end(),
                            [](const std::string& s) { return s.rfind("new", 0) == 0; }),
              0);
}

class MovingMarketTest : public MarketFixture {
protected:
    void SetUp() override
    {
        StartMarket();
        cookie_ = SignIn();
    }
    std::vector<std::string> Listed(platform::Text (*body)(int))
    {
        std::vector<std::string> ids;
        HttpReply first = Post(ProgramAddress(EndpointRole::Trade), body(1), cookie_);
        int pages = platform::ToInt(AllMatches(patterns::kPaging, first.body).at(0)[2]);
        for (int page = 1; page <= pages; ++page)
            for (const auto& match : AllMatches(
                     patterns::kBuyer, Post(ProgramAddress(EndpointRole::Trade), body(page), cookie_).body))
                ids.push_back(match[2]);
        return ids;
    }
    std::string cookie_;
};

TEST_F(MovingMarketTest, AShippedOrderMovesFromTheWatchToTheHarvestWithItsNumbers)
{
    auto awaiting = Listed(WatchFormBody);
    ASSERT_FALSE(awaiting.empty());
    const std::string id = awaiting.front();
    EXPECT_TRUE(
        AllMatches(patterns::kLogisticsNumber, Get(ProgramAddress(EndpointRole::Logistics, id), cookie_).body)
            .empty());

    ASSERT_TRUE(TheMarket().Ship(id));
    auto nowAwaiting = Listed(WatchFormBody);
    auto shipped = Listed(HarvestFormBody);
    EXPECT_EQ(std::count(nowAwaiting.begin(), nowAwaiting.end(), id), 0);
    EXPECT_EQ(std::count(shipped.begin(), shipped.end(), id), 1);
    auto numbers = AllMatches(patterns::kLogisticsNumber,
                              Get(ProgramAddress(EndpointRole::Logistics, id), cookie_).body);
    ASSERT_EQ(numbers.size(), TheMarket().FindOrder(id)->parcels.size());
    auto events =
        AllMatches(patterns::kEvent, Get(ProgramAddress(EndpointRole::Trace, numbers[0][1]), cookie_).body);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0][1], "CONSIGN");
}

TEST_F(MovingMarketTest, AnAdvancedParcelHasOneMoreEventAtTheEnd)
{
    std::string number;
    for (const auto& order : TheMarket().Snapshot().orders)
        for (const auto& parcel : order.parcels)
            if (number.empty() && order.status == market::OrderStatus::Shipped && !parcel.upcoming.empty())
                number = parcel.logisticsNumber;
    ASSERT_FALSE(number.empty());
    auto before =
        AllMatches(patterns::kEvent, Get(ProgramAddress(EndpointRole::Trace, number), cookie_).body);
    ASSERT_TRUE(TheMarket().AdvanceParcel(number));
    auto after = AllMatches(patterns::kEvent, Get(ProgramAddress(EndpointRole::Trace, number), cookie_).body);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back()[1], TheMarket().FindParcel(number)->events.back().action);
    EXPECT_GE(after.back()[2], before.back()[2]);
}

TEST_F(MovingMarketTest, AClosedOrderSaysSoAndLeavesTheWatch)
{
    auto awaiting = Listed(WatchFormBody);
    ASSERT_FALSE(awaiting.empty());
    ASSERT_TRUE(TheMarket().Close(awaiting.front()));
    auto after = Listed(WatchFormBody);
    EXPECT_EQ(std::count(after.begin(), after.end(), awaiting.front()), 0);
    EXPECT_TRUE(platform::Contains(
        Get(ProgramAddress(EndpointRole::Logistics, awaiting.front()), cookie_).body, texts::kOrderClosed));
    EXPECT_FALSE(TheMarket().Ship(awaiting.front()));
}

TEST_F(MovingMarketTest, TheClockRunsAtItsPace)
{
    TearDown();
    auto options = DefaultOptions();
    options.paceSeconds = 0.02;
    StartMarket(options);
    const auto before = TheMarket().Snapshot();
    size_t eventsBefore = 0;
    for (const auto& order : before.orders)
        for (const auto& parcel : order.parcels) eventsBefore += parcel.events.size();
    // Wait for the clock by what it does, not by time.
    size_t eventsAfter = eventsBefore;
    for (int i = 0; i < 500 && eventsAfter == eventsBefore; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        eventsAfter = 0;
        for (const auto& order : TheMarket().Snapshot().orders)
            for (const auto& parcel : order.parcels) eventsAfter += parcel.events.size();
    }
    EXPECT_GT(eventsAfter, eventsBefore);
}

}  // namespace
}  // namespace market_test
