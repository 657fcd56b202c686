// The endpoint table: the marketplace's own hosts by default, and every role
// on its own loopback sub-host when a test marketplace is named.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/scoped_marketplace.h"
#include "web/endpoints.h"

namespace {

// Points the endpoint table either at the marketplace's own hosts or at a loopback test
// marketplace.
class EndpointsTest : public ::testing::Test {
protected:
    // Null: the real marketplace. Each call takes the last one's place; the
    // setting from before the test comes back at its end.
    void UseMarketplace(const char* value) { marketplace_.emplace(value); }

    // An optional, so that emplace destroys the previous ScopedMarketplace before building the
    // next.
    std::optional<test_support::ScopedMarketplace> marketplace_;
};

TEST_F(EndpointsTest, MarketplaceHostsByDefault)
{
    UseMarketplace(nullptr);
    // By default each role has a fixed host of its own, not derived from a shared base.
    EXPECT_EQ(TradeHost(), "trade.taobao.com");
    EXPECT_EQ(LogisticsHost(), "wuliu.taobao.com");
    EXPECT_EQ(TraceHost(), "detail.i56.taobao.com");
    EXPECT_EQ(ImContactHost(), "amos.alicdn.com");
    EXPECT_EQ(SellerCentreHost(), "myseller.taobao.com");
    EXPECT_EQ(MemberHomeHost(), "i.taobao.com");
    EXPECT_EQ(LoginHost(), "login.taobao.com");
    EXPECT_EQ(SecurityCheckHost(), "sec.taobao.com");
    EXPECT_EQ(ErrorPageHost(), "err.taobao.com");
    EXPECT_EQ(TradeArchiveHost(), "tradearchive.taobao.com");
    EXPECT_EQ(CookieDomain(), "taobao.com");
    EXPECT_EQ(EndpointAddress(EndpointRole::MemberHome), "https://i.taobao.com/my_taobao.htm");
    EXPECT_EQ(EndpointAddress(EndpointRole::Logistics),
              "https://wuliu.taobao.com/user/order_detail_new.htm?trade_id=");
    EXPECT_EQ(EndpointMarker(EndpointRole::Login), "login.taobao.com/member/login.jhtml");
}

TEST_F(EndpointsTest, TestMarketplaceGivesEachRoleItsOwnSubHost)
{
    // Each role's sub-host is put before the named host, the port is kept, and the cookie domain
    // keeps only the bare host.
    UseMarketplace("http://market.localhost:8917");
    EXPECT_EQ(TradeHost(), "trade.market.localhost:8917");
    EXPECT_EQ(TradeArchiveHost(), "tradearchive.market.localhost:8917");
    EXPECT_EQ(CookieDomain(), "market.localhost");
    EXPECT_EQ(EndpointAddress(EndpointRole::Trace),
              "http://trace.market.localhost:8917/call/query_trace.do?callback=jsonp43"
              "&dimension=ORDER_CODE&orderCode=");
    // A marker is host and path without scheme or query.
    EXPECT_EQ(EndpointMarker(EndpointRole::MemberHome), "i.market.localhost:8917/my_taobao.htm");
}

TEST_F(EndpointsTest, MarkerIsAPlainCaseSensitiveSubstringTest)
{
    UseMarketplace("http://market.localhost:8917");
    const std::string base = "http://login.market.localhost:8917/member/login.jhtml?redirect=";
    EXPECT_TRUE(
        AddressHasMarker(base + "http://i.market.localhost:8917/my_taobao.htm", EndpointRole::MemberHome));
    // The percent-encoded form of the address does not contain the marker text literally, so it
    // does not match.
    EXPECT_FALSE(AddressHasMarker(base + "http%3A%2F%2Fi.market.localhost%3A8917%2Fmy_taobao.htm",
                                  EndpointRole::MemberHome));
    // "I" in capitals fails because the comparison is case-sensitive.
    EXPECT_FALSE(AddressHasMarker("http://I.market.localhost:8917/my_taobao.htm", EndpointRole::MemberHome));
    // The login marker lies inside the base itself, before the query.
    EXPECT_TRUE(AddressHasMarker(base, EndpointRole::Login));
}

}  // namespace
