// Every reply of the market matches the pattern the program reads it with,
// and the groups hold what the data set holds. The requests go to the
// program's own addresses, with the program's own form bodies.
#include <gtest/gtest.h>

#include "common/patterns.h"
#include "common/texts.h"
#include "demo/replies.h"
#include "demo/signin_pages.h"
#include "platform/regex.h"
#include "tests/support/market_fixture.h"
#include "tracking/sold_orders_query.h"

namespace market_test {
using namespace test_support;
namespace {

using platform::AllMatches;

class ReplyPatternsTest : public MarketFixture {
protected:
    void SetUp() override
    {
        StartMarket();
        cookie_ = SignIn();
    }
    std::string cookie_;
};

TEST_F(ReplyPatternsTest, MemberHomeYieldsTheSellersAccountName)
{
    HttpReply reply = Get(ProgramAddress(EndpointRole::MemberHome), cookie_);
    ASSERT_EQ(reply.status, 200);
    EXPECT_NE(reply.contentType.find("charset=gbk"), std::string::npos);
    auto matches = AllMatches(patterns::kIdentity, reply.body);
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches[0][2], TheMarket().SellerNick());
    EXPECT_EQ("http://" + matches[0][1], market::AvatarAddress(Base()));
    EXPECT_FALSE(matches[0][3].empty());
}

TEST_F(ReplyPatternsTest, SellerCentreNamesAnAvatarThatIsServed)
{
    HttpReply reply = Get(ProgramAddress(EndpointRole::SellerCentre), cookie_);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body.rfind("seller_layout(", 0), 0u);
    auto matches = AllMatches(patterns::kAvatar, reply.body);
    ASSERT_EQ(matches.size(), 1u);
    HttpReply picture = Get(matches[0][1]);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    EXPECT_EQ(picture.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

struct SoldListCase {
    const char* name;
    platform::Text (*body)(int);
    bool shipped;
};

void PrintTo(const SoldListCase& c, std::ostream* out)
{
    *out << c.name;
}

class SoldOrdersPatternsTest : public ReplyPatternsTest,
                               public ::testing::WithParamInterface<SoldListCase> {};

TEST_P(SoldOrdersPatternsTest, EveryPageListsTheDataSetsOrdersInOrder)
{
    const auto& param = GetParam();
    std::vector<std::pair<std::string, std::string>> expected;  // buyer, order number
    for (const auto& order : TheMarket().Snapshot().orders)
        if (param.shipped ? market::ListedAsShipped(order) : market::ListedAsAwaiting(order))
            expected.emplace_back(order.buyer, order.id);
    ASSERT_FALSE(expected.empty());

    HttpReply first = Post(ProgramAddress(EndpointRole::Trade), param.body(1), cookie_);
    auto paging = AllMatches(patterns::kPaging, first.body);
    ASSERT_FALSE(paging.empty()) << first.body;
    const int pages = platform::ToInt(paging[0][2]);
    EXPECT_EQ(pages, static_cast<int>((expected.size() + 14) / 15));

    std::vector<std::pair<std::string, std::string>> listed;
    for (int page = 1; page <= pages; ++page) {
        HttpReply reply = Post(ProgramAddress(EndpointRole::Trade), param.body(page), cookie_);
        auto orders = AllMatches(patterns::kBuyer, reply.body);
        EXPECT_EQ(orders.size(), page < pages ? 15u : expected.size() - 15u * static_cast<size_t>(pages - 1));
        for (const auto& match : orders) listed.emplace_back(match[1], match[2]);
    }
    EXPECT_EQ(listed, expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, SoldOrdersPatternsTest,
                         ::testing::Values(SoldListCase{"Harvest", HarvestFormBody, true},
                                           SoldListCase{"Watch", WatchFormBody, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplyPatternsTest, LogisticsPagesListEveryParcelOrSayClosed)
{
    int closed = 0, shipped = 0, awaiting = 0;
    for (const auto& order : TheMarket().Snapshot().orders) {
        HttpReply reply = Get(ProgramAddress(EndpointRole::Logistics, order.id), cookie_);
        ASSERT_EQ(reply.status, 200);
        auto numbers = AllMatches(patterns::kLogisticsNumber, reply.body);
        if (order.status == market::OrderStatus::Closed) {
            ++closed;
            EXPECT_TRUE(platform::Contains(reply.body, texts::kOrderClosed)) << order.id;
            continue;
        }
        EXPECT_FALSE(platform::Contains(reply.body, texts::kOrderClosed)) << order.id;
        if (!order.shipped) {
            ++awaiting;
            EXPECT_TRUE(numbers.empty()) << order.id;
            continue;
        }
        ++shipped;
        ASSERT_EQ(numbers.size(), order.parcels.size()) << order.id;
        for (size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i][1], order.parcels[i].logisticsNumber);
    }
    EXPECT_GT(closed, 0);
    EXPECT_GT(shipped, 0);
    EXPECT_GT(awaiting, 0);
}

TEST_F(ReplyPatternsTest, TracesGiveWaybillCarrierAndEveryEventOldestFirst)
{
    int traced = 0;
    for (const auto& order : TheMarket().Snapshot().orders) {
        for (const auto& parcel : order.parcels) {
            HttpReply reply = Get(ProgramAddress(EndpointRole::Trace, parcel.logisticsNumber), cookie_);
            ASSERT_EQ(reply.status, 200);
            EXPECT_EQ(reply.body.rfind("jsonp43(", 0), 0u);
            auto waybills = AllMatches(patterns::kWaybill, reply.body);
            auto events = AllMatches(patterns::kEvent, reply.body);
            if (parcel.events.empty()) {
                EXPECT_TRUE(waybills.empty());
                continue;
            }
            ++traced;
            ASSERT_EQ(waybills.size(), 1u);
            EXPECT_EQ(waybills[0][1], parcel.mailNo);
            EXPECT_EQ(waybills[0][2], parcel.carrier);
            ASSERT_EQ(events.size(), parcel.events.size());
            for (size_t i = 0; i < events.size(); ++i) {
                EXPECT_EQ(events[i][1], parcel.events[i].action);
                EXPECT_EQ(events[i][2], market::LocalTimeText(parcel.events[i].time));
                EXPECT_EQ(events[i][3], parcel.events[i].desc);
                if (i > 0) {
                    EXPECT_LE(parcel.events[i - 1].time, parcel.events[i].time);
                }
            }
        }
    }
    EXPECT_GT(traced, 20);
}

TEST_F(ReplyPatternsTest, UnknownNumbersGiveNothingThePatternsFind)
{
    HttpReply trace = Get(ProgramAddress(EndpointRole::Trace, "LP0000000000000000"), cookie_);
    EXPECT_TRUE(AllMatches(patterns::kWaybill, trace.body).empty());
    HttpReply trace2 = Get(ProgramAddress(EndpointRole::Trace), cookie_);
    EXPECT_TRUE(AllMatches(patterns::kWaybill, trace2.body).empty());
    HttpReply detail = Get(ProgramAddress(EndpointRole::Logistics, "1"), cookie_);
    EXPECT_TRUE(AllMatches(patterns::kLogisticsNumber, detail.body).empty());
    EXPECT_FALSE(platform::Contains(detail.body, texts::kOrderClosed));
}

}  // namespace
}  // namespace market_test
