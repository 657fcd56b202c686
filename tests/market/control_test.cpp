// The control interface over HTTP, as a test of the program in another
// process would use it.
#include <gtest/gtest.h>

#include "common/patterns.h"
#include "market_fixture.h"
#include "platform/regex.h"

namespace market_test {
namespace {

class ControlTest : public MarketFixture {
protected:
    void SetUp() override { StartMarket(); }
    HttpReply Control(const std::string& command) { return Get(Url("control", "/" + command)); }
    // The number after "name": in a JSON reply.
    static int Number(const std::string& json, const std::string& name)
    {
        auto matches = platform::AllMatches("\"" + name + "\":(\\d+)", json);
        return matches.empty() ? -1 : platform::ToInt(matches[0][1]);
    }
};

TEST_F(ControlTest, StateAndOrdersDescribeTheDataSet)
{
    HttpReply state = Control("state");
    ASSERT_EQ(state.status, 200);
    EXPECT_EQ(state.contentType, "application/json;charset=utf-8");
    const auto data = TheMarket().Snapshot();
    EXPECT_EQ(Number(state.body, "orders"), static_cast<int>(data.orders.size()));
    EXPECT_EQ(Number(state.body, "port"), Port());
    EXPECT_NE(state.body.find("\"seller\":\"" + platform::Utf8FromGbk(TheMarket().SellerNick()) + "\""),
              std::string::npos);

    HttpReply orders = Get(Url("trade", "/__control/orders"));
    ASSERT_EQ(orders.status, 200);
    auto ids = platform::AllMatches("\\{\"id\":\"(\\d+)\"", orders.body);
    ASSERT_EQ(ids.size(), data.orders.size());
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i][1], data.orders[i].id);
    EXPECT_NE(orders.body.find("\"buyer\":\"" + platform::Utf8FromGbk(data.orders[0].buyer) + "\""),
              std::string::npos);
}

TEST_F(ControlTest, SignInGivesCookiesThatOpenTheData)
{
    HttpReply signin = Control("signin");
    ASSERT_EQ(signin.setCookies.size(), 3u);
    auto cookie = platform::AllMatches("\"cookie\":\"(.*?)\"", signin.body);
    ASSERT_EQ(cookie.size(), 1u);
    EXPECT_FALSE(platform::AllMatches(patterns::kAvatar,
                                      Get(ProgramAddress(EndpointRole::SellerCentre), cookie[0][1]).body)
                     .empty());
    Control("signout");
    EXPECT_EQ(Get(ProgramAddress(EndpointRole::SellerCentre), cookie[0][1]).status, 302);
}

TEST_F(ControlTest, ChangesOfTheDataSet)
{
    const auto data = TheMarket().Snapshot();
    std::string awaiting, shipped, number;
    for (const auto& order : data.orders) {
        if (order.status == market::OrderStatus::Awaiting && awaiting.empty()) awaiting = order.id;
        if (order.status == market::OrderStatus::Shipped && !order.parcels[0].upcoming.empty() &&
            shipped.empty()) {
            shipped = order.id;
            number = order.parcels[0].logisticsNumber;
        }
    }
    EXPECT_NE(Control("ship?order=" + awaiting).body.find("\"ok\":true"), std::string::npos);
    EXPECT_NE(Control("ship?order=" + awaiting).body.find("\"ok\":false"), std::string::npos);
    EXPECT_NE(Control("advance?parcel=" + number).body.find("\"ok\":true"), std::string::npos);
    EXPECT_EQ(TheMarket().FindParcel(number)->events.size(), data.FindParcel(number)->events.size() + 1);
    EXPECT_NE(Control("advance?order=" + awaiting).body.find("\"advanced\":"), std::string::npos);
    EXPECT_NE(Control("close?order=" + shipped).body.find("\"ok\":true"), std::string::npos);
    EXPECT_EQ(TheMarket().FindOrder(shipped)->status, market::OrderStatus::Closed);
    EXPECT_NE(Control("tick").body.find("\"advanced\":[\"LP"), std::string::npos);
    EXPECT_NE(Control("close?order=nothing").body.find("\"ok\":false"), std::string::npos);
}

TEST_F(ControlTest, SwitchesAndFaults)
{
    Control("security-check?on=1");
    EXPECT_TRUE(TheMarket().SecurityCheckOn());
    Control("security-check?on=0");
    EXPECT_FALSE(TheMarket().SecurityCheckOn());
    Control("error-page?on=1");
    EXPECT_TRUE(TheMarket().TakeErrorPage());

    HttpReply set = Control("faults?endpoint=trace&rate=1&kinds=http500&delay=5");
    EXPECT_NE(set.body.find("\"trace\":{\"rate\":1"), std::string::npos) << set.body;
    EXPECT_EQ(Get(ProgramAddress(EndpointRole::Trace, "x"), SignIn()).status, 500);
    EXPECT_EQ(Control("faults?endpoint=trace&rate=2").status, 400);
    Control("faults?clear=1");
    EXPECT_TRUE(Server().Faults().Rules().empty());
    EXPECT_EQ(Control("no-such-command").status, 404);
}

TEST_F(ControlTest, ShutdownIsRequested)
{
    EXPECT_FALSE(Server().StopRequested());
    Control("shutdown");
    EXPECT_TRUE(Server().StopRequested());
}

}  // namespace
}  // namespace market_test
