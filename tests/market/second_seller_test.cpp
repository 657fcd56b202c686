// A second seller's account ("--second-seller"): it signs in with the demo
// account's password and shows its own name, but has sold nothing; the demo
// account beside it is unchanged, and without the option the name is refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/patterns.h"
#include "demo/sessions.h"
#include "demo/url_text.h"
#include "platform/regex.h"
#include "tests/support/market_fixture.h"
#include "tracking/sold_orders_query.h"

namespace market_test {
using namespace test_support;
namespace {

using platform::AllMatches;

const platform::Text kSecondNick = platform::GbkFromUtf8("隔壁杂货铺");

class SecondSellerTest : public MarketFixture {
protected:
    void SetUp() override
    {
        auto options = DefaultOptions();
        options.secondSeller = kSecondNick;
        StartMarket(options);
    }

    HttpReply PostLogin(const platform::Text& nick)
    {
        return Post(Url("login", "/member/login.jhtml"),
                    "TPL_username=" + market::PercentEncoded(nick) + "&TPL_password=demo123&redirectURL=" +
                        market::PercentEncoded(ProgramAddress(EndpointRole::MemberHome)));
    }
    static std::string CookieHeaderFrom(const HttpReply& reply)
    {
        std::string header;
        for (const auto& value : reply.setCookies)
            header += (header.empty() ? "" : "; ") + value.substr(0, value.find(';'));
        return header;
    }
    static std::string IdentityNick(const std::string& cookie)
    {
        auto matches =
            AllMatches(patterns::kIdentity, Get(ProgramAddress(EndpointRole::MemberHome), cookie).body);
        return matches.empty() ? std::string() : matches[0][2];
    }
    static std::vector<std::vector<std::string>> ShippedOrders(const std::string& cookie)
    {
        return AllMatches(patterns::kBuyer,
                          Post(ProgramAddress(EndpointRole::Trade), HarvestFormBody(1), cookie).body);
    }
    std::string SecondSellerCookie()
    {
        return market::CookieHeaderOf(TheMarket().SignIn(market::Account::Second));
    }
};

TEST_F(SecondSellerTest, SigningInAsTheSecondSellerShowsItsNameOnTheMemberHomePage)
{
    HttpReply login = PostLogin(kSecondNick);
    ASSERT_EQ(login.status, 302);
    ASSERT_EQ(login.setCookies.size(), 3u);
    EXPECT_EQ(login.setCookies[2].rfind("_nk_=" + market::PercentEncoded(kSecondNick) + ";", 0), 0u);
    EXPECT_EQ(IdentityNick(CookieHeaderFrom(login)), kSecondNick);
}

TEST_F(SecondSellerTest, TheSecondSellerHasSoldNothing)
{
    const std::string cookie = SecondSellerCookie();
    HttpReply list = Post(ProgramAddress(EndpointRole::Trade), HarvestFormBody(1), cookie);
    ASSERT_EQ(list.status, 200);
    EXPECT_TRUE(AllMatches(patterns::kBuyer, list.body).empty());
    auto paging = AllMatches(patterns::kPaging, list.body);
    ASSERT_EQ(paging.size(), 1u) << list.body;
    EXPECT_EQ(paging[0][1], "1");
    EXPECT_EQ(paging[0][2], "0");

    const auto data = TheMarket().Snapshot();
    auto shipped = std::find_if(data.orders.begin(), data.orders.end(), [](const market::Order& order) {
        return order.shipped && !order.parcels.empty();
    });
    ASSERT_NE(shipped, data.orders.end());
    HttpReply detail = Get(ProgramAddress(EndpointRole::Logistics, shipped->id), cookie);
    EXPECT_TRUE(AllMatches(patterns::kLogisticsNumber, detail.body).empty());
    HttpReply trace = Get(ProgramAddress(EndpointRole::Trace, shipped->parcels[0].logisticsNumber), cookie);
    EXPECT_TRUE(AllMatches(patterns::kWaybill, trace.body).empty());
    HttpReply layout = Get(ProgramAddress(EndpointRole::SellerCentre), cookie);
    EXPECT_FALSE(AllMatches(patterns::kAvatar, layout.body).empty());
}

TEST_F(SecondSellerTest, TheDemoAccountBesideItIsUnchanged)
{
    SecondSellerCookie();
    HttpReply login = PostLogin(market::DefaultSellerNick());
    ASSERT_EQ(login.status, 302);
    const std::string cookie = CookieHeaderFrom(login);
    EXPECT_EQ(IdentityNick(cookie), market::DefaultSellerNick());
    EXPECT_EQ(ShippedOrders(cookie).size(), TheMarket().ListOrders(true, 1, 15).orders.size());
    EXPECT_FALSE(ShippedOrders(cookie).empty());
}

TEST_F(SecondSellerTest, TheSecurityCheckPassesTheHeldSecondSellerOn)
{
    TheMarket().SetSecurityCheck(true);
    HttpReply login = PostLogin(kSecondNick);
    ASSERT_EQ(login.status, 302);
    auto fields = market::ParseForm(login.location.substr(login.location.find('?') + 1));
    HttpReply passed = Post(Url("sec", "/query.htm"), "ticket=" + market::PercentEncoded(fields["ticket"]) +
                                                          "&code=" + TheMarket().VerificationCode());
    ASSERT_EQ(passed.setCookies.size(), 3u);
    EXPECT_EQ(IdentityNick(CookieHeaderFrom(passed)), kSecondNick);
}

TEST_F(SecondSellerTest, ControlNamesBothAccountsSignsInTheDemoAccountAndSignsEveryoneOut)
{
    HttpReply state = Get(Url("control", "/state"));
    EXPECT_NE(state.body.find("\"secondSeller\":\"" + platform::Utf8FromGbk(kSecondNick) + "\""),
              std::string::npos);
    auto cookie = AllMatches("\"cookie\":\"(.*?)\"", Get(Url("control", "/signin")).body);
    ASSERT_EQ(cookie.size(), 1u);
    EXPECT_EQ(IdentityNick(cookie[0][1]), market::DefaultSellerNick());
    auto second = AllMatches("\"cookie\":\"(.*?)\"", Get(Url("control", "/signin?account=second")).body);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(IdentityNick(second[0][1]), kSecondNick);

    Get(Url("control", "/signout"));
    EXPECT_EQ(Get(ProgramAddress(EndpointRole::MemberHome), cookie[0][1]).status, 302);
    EXPECT_EQ(Get(ProgramAddress(EndpointRole::MemberHome), second[0][1]).status, 302);
}

class WithoutSecondSellerTest : public SecondSellerTest {
protected:
    void SetUp() override { StartMarket(); }
};

TEST_F(WithoutSecondSellerTest, TheSecondNameIsRefused)
{
    HttpReply login = PostLogin(kSecondNick);
    EXPECT_EQ(login.status, 200);
    EXPECT_TRUE(login.setCookies.empty());
    EXPECT_EQ(TheMarket().SessionCount(), 0u);
    EXPECT_NE(Get(Url("control", "/state")).body.find("\"secondSeller\":null"), std::string::npos);
    EXPECT_EQ(Get(Url("control", "/signin?account=second")).status, 400);
}

TEST(SecondSellerOption, IsReadAsUtf8AndMustDifferFromTheDemoAccount)
{
    auto parse = [](std::vector<std::string> arguments, market::MarketOptions& options) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        std::string error;
        return market::ParseMarketOptions(static_cast<int>(argv.size()), argv.data(), options, error);
    };
    market::MarketOptions options;
    ASSERT_TRUE(parse({"dorvan-market", "--second-seller", "隔壁杂货铺"}, options));
    EXPECT_EQ(options.secondSeller, kSecondNick);
    market::MarketOptions none;
    ASSERT_TRUE(parse({"dorvan-market"}, none));
    EXPECT_TRUE(none.secondSeller.empty());
    market::MarketOptions same;
    EXPECT_FALSE(parse({"dorvan-market", "--seller", "甲", "--second-seller", "甲"}, same));
    EXPECT_NE(market::MarketUsage().find("--second-seller NAME"), std::string::npos);
}

}  // namespace
}  // namespace market_test
