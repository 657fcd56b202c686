// The generated data set: seeded, sized as asked, one to three parcels an
// order, awaiting and closed orders, every default dictionary code and the
// unknown ones at the end of some trace, and parcels stuck for over two days.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "demo/action_codes.h"
#include "demo/data_generator.h"
#include "demo/data_set_json.h"
#include "demo/parcel_journey.h"

namespace market_test {
namespace {

constexpr std::time_t kNow = 1767225600;  // a fixed "now" keeps the sets comparable

market::DataSet Generate(std::uint64_t seed, int orders)
{
    market::DataGenerator generator(seed);
    return generator.Generate(orders, kNow);
}

TEST(DataSet, SameSeedSameSetOtherSeedOtherSet)
{
    EXPECT_EQ(market::DataSetJson(Generate(3, 40)), market::DataSetJson(Generate(3, 40)));
    EXPECT_NE(market::DataSetJson(Generate(3, 40)), market::DataSetJson(Generate(4, 40)));
}

TEST(DataSet, SizeIsClampedToTheAllowedRange)
{
    EXPECT_EQ(Generate(1, -5).orders.size(), 0u);
    EXPECT_EQ(Generate(1, 0).orders.size(), 0u);
    EXPECT_EQ(Generate(1, 1).orders.size(), 1u);
    EXPECT_EQ(Generate(1, 20000).orders.size(), static_cast<size_t>(market::kMaxOrders));
}

class DataSetSeeds : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(DataSetSeeds, OrdersAreWellFormed)
{
    auto data = Generate(GetParam(), 60);
    std::set<std::string> orderIds, numbers;
    int awaiting = 0, closed = 0;
    for (size_t i = 0; i < data.orders.size(); ++i) {
        const auto& order = data.orders[i];
        EXPECT_TRUE(orderIds.insert(order.id).second);
        EXPECT_EQ(order.id.size(), 19u);
        EXPECT_FALSE(order.buyer.empty());
        if (i > 0) {
            EXPECT_GE(data.orders[i - 1].created, order.created);  // newest first
        }
        EXPECT_GE(order.parcels.size(), 1u);
        EXPECT_LE(order.parcels.size(), 3u);
        awaiting += order.status == market::OrderStatus::Awaiting ? 1 : 0;
        closed += order.status == market::OrderStatus::Closed ? 1 : 0;
        for (const auto& parcel : order.parcels) {
            EXPECT_TRUE(numbers.insert(parcel.logisticsNumber).second);
            EXPECT_EQ(parcel.events.empty(), !order.shipped);
            EXPECT_FALSE(parcel.upcoming.empty() && parcel.events.empty());
            for (size_t e = 0; e < parcel.events.size(); ++e) {
                EXPECT_LE(parcel.events[e].time, kNow);
                EXPECT_GE(parcel.events[e].time, order.created);
                if (e > 0) {
                    EXPECT_LT(parcel.events[e - 1].time, parcel.events[e].time);
                }
            }
            if (!parcel.events.empty()) {
                EXPECT_EQ(parcel.events.front().action, market::codes::kConsign);
            }
        }
    }
    EXPECT_GE(awaiting, 2);
    EXPECT_GE(closed, 1);
}

TEST_P(DataSetSeeds, LatestEventsCoverEveryCodeAndSomeAreOld)
{
    auto data = Generate(GetParam(), 40);
    std::set<std::string> latest;
    int oldOnTheirWay = 0;
    for (const auto& order : data.orders) {
        if (order.status != market::OrderStatus::Shipped) continue;
        for (const auto& parcel : order.parcels) {
            const auto& last = parcel.events.back();
            latest.insert(last.action);
            if (!market::IsFinalCode(last.action) && kNow - last.time > 2 * 86400) ++oldOnTheirWay;
        }
    }
    auto wanted = market::codes::DefaultDictionaryCodes();
    wanted.insert(wanted.end(), market::codes::kInTransit.begin(), market::codes::kInTransit.end());
    for (const auto& code : wanted) EXPECT_EQ(latest.count(code), 1u) << code;
    EXPECT_GE(oldOnTheirWay, 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DataSetSeeds, ::testing::Values(1, 2, 3, 42, 1000));

TEST(DataSet, DefaultDictionaryCodesAreTheTwentyOne)
{
    auto codes = market::codes::DefaultDictionaryCodes();
    EXPECT_EQ(codes.size(), 21u);
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 21u);
    for (const auto& unknown : market::codes::kInTransit)
        EXPECT_EQ(std::count(codes.begin(), codes.end(), unknown), 0);
}

TEST(DataSet, TenThousandOrders)
{
    auto data = Generate(9, market::kMaxOrders);
    ASSERT_EQ(data.orders.size(), 10000u);
    size_t parcels = 0;
    for (const auto& order : data.orders) parcels += order.parcels.size();
    EXPECT_GT(parcels, 10000u);
    EXPECT_LT(parcels, 30001u);
}

}  // namespace
}  // namespace market_test
