// The control interface over HTTP, as a test of the program in another
// process would use it.
#include <gtest/gtest.h>

#include <optional>

#include "common/patterns.h"
#include "demo/control.h"
#include "demo/url_text.h"
#include "platform/regex.h"
#include "tests/support/market_fixture.h"

namespace market_test {
using namespace test_support;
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

// Whoever drives the demo copies a parcel's number from the grid's column
// 快递单号 (carrier and waybill), not the logistics number the grid never shows.
TEST_F(ControlTest, AdvanceNamesAParcelByItsWaybillAsTheGridShowsItOrByItsLogisticsNumber)
{
    std::optional<market::Parcel> parcel;
    for (const auto& order : TheMarket().Snapshot().orders) {
        if (order.status != market::OrderStatus::Shipped) continue;
        for (const auto& p : order.parcels)
            if (!parcel && p.upcoming.size() >= 5 && !p.mailNo.empty()) parcel = p;
    }
    ASSERT_TRUE(parcel.has_value()) << "no shipped parcel with five events to come";
    const std::string waybill = parcel->mailNo;
    const std::string cell = platform::Utf8FromGbk(parcel->carrier + parcel->mailNo);
    const std::string names[] = {parcel->logisticsNumber, waybill, " " + waybill + " ", cell,
                                 parcel->carrier + parcel->mailNo};
    size_t events = parcel->events.size();
    for (const std::string& name : names) {
        HttpReply reply = Control("advance?parcel=" + market::PercentEncoded(name));
        EXPECT_NE(reply.body.find("\"ok\":true"), std::string::npos) << name << ": " << reply.body;
        EXPECT_EQ(TheMarket().FindParcel(parcel->logisticsNumber)->events.size(), ++events) << name;
    }
    // Parts of the cell, or a waybill under another carrier's name, name no parcel.
    const std::string strangers[] = {platform::Utf8FromGbk(parcel->carrier), waybill.substr(1), "X" + cell,
                                     std::string("某某快递") + waybill, "  "};
    for (const std::string& name : strangers) {
        HttpReply reply = Control("advance?parcel=" + market::PercentEncoded(name));
        EXPECT_NE(reply.body.find("\"ok\":false"), std::string::npos) << name << ": " << reply.body;
    }
    EXPECT_EQ(TheMarket().FindParcel(parcel->logisticsNumber)->events.size(), events);
}

TEST_F(ControlTest, AddedOrdersAwaitShipmentAndShip)
{
    const int awaitingBefore = Number(Control("state").body, "listedAwaiting");
    HttpReply added = Control("add-orders?count=3");
    ASSERT_EQ(added.status, 200);
    EXPECT_EQ(added.contentType, "application/json;charset=utf-8");
    EXPECT_NE(added.body.find("\"ok\":true"), std::string::npos) << added.body;
    auto ids = platform::AllMatches("\"(\\d+)\"", added.body);
    ASSERT_EQ(ids.size(), 3u) << added.body;
    EXPECT_EQ(Number(Control("state").body, "listedAwaiting"), awaitingBefore + 3);
    for (const auto& id : ids) {
        ASSERT_TRUE(TheMarket().FindOrder(id[1]).has_value());
        EXPECT_EQ(TheMarket().FindOrder(id[1])->status, market::OrderStatus::Awaiting);
        EXPECT_NE(Control("ship?order=" + id[1]).body.find("\"ok\":true"), std::string::npos);
    }
    EXPECT_EQ(Number(Control("state").body, "listedAwaiting"), awaitingBefore);
    // The newest orders come first in the data set, as the order list shows them.
    EXPECT_EQ(TheMarket().Snapshot().orders.size(), static_cast<size_t>(DefaultOptions().orders + 3));
    EXPECT_EQ(TheMarket().Snapshot().orders[0].id, ids[0][1]);
}

TEST_F(ControlTest, AddingOrdersIsBounded)
{
    const std::string most = std::to_string(market::kMaxOrdersAddedAtOnce);
    const std::string tooMany = std::to_string(market::kMaxOrdersAddedAtOnce + 1);
    for (const std::string& count : {std::string(), std::string("0"), std::string("-1"), std::string("abc"),
                                     std::string("5x"), tooMany, std::string("99999999999")})
        EXPECT_EQ(Control("add-orders?count=" + count).status, 400) << count;
    EXPECT_EQ(Control("add-orders").status, 400);
    EXPECT_EQ(Control("add-orders?count=" + most).status, 200);

    // A data set two orders short of the most the market holds takes two
    // more, not three.
    market::DataSet nearlyFull;
    for (int i = 0; i < market::kMaxOrders - 2; ++i) {
        market::Order order;
        order.id = "9" + std::to_string(i);
        nearlyFull.orders.push_back(order);
    }
    TheMarket().ReplaceData(nearlyFull);
    EXPECT_EQ(Control("add-orders?count=3").status, 409);
    EXPECT_EQ(TheMarket().Snapshot().orders.size(), static_cast<size_t>(market::kMaxOrders - 2));
    EXPECT_EQ(Control("add-orders?count=2").status, 200);
    EXPECT_EQ(Control("add-orders?count=1").status, 409);
    EXPECT_EQ(TheMarket().Snapshot().orders.size(), static_cast<size_t>(market::kMaxOrders));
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
