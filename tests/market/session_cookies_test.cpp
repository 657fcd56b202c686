// Every data request needs every session cookie: without one of them, with
// a wrong value or after signing out, the reply is the login page.
#include <gtest/gtest.h>

#include "common/patterns.h"
#include "demo/sessions.h"
#include "platform/regex.h"
#include "tests/support/market_fixture.h"
#include "tracking/sold_orders_query.h"

namespace market_test {
using namespace test_support;
namespace {

struct CookieCase {
    const char* name;
    // Makes the Cookie header to send from a valid session's cookies.
    std::string (*cookie)(const market::SessionCookies&);
};

void PrintTo(const CookieCase& c, std::ostream* out)
{
    *out << c.name;
}

const CookieCase kCookieCases[] = {
    {"None", [](const market::SessionCookies&) { return std::string(); }},
    {"WithoutSessionCookie",
     [](const market::SessionCookies& c) {
         return market::kTokenCookie + "=" + c.token + "; " + market::kNickCookie + "=" + c.nick;
     }},
    {"WithoutToken",
     [](const market::SessionCookies& c) {
         return market::kSessionCookie + "=" + c.session + "; " + market::kNickCookie + "=" + c.nick;
     }},
    {"WithoutAccount",
     [](const market::SessionCookies& c) {
         return market::kSessionCookie + "=" + c.session + "; " + market::kTokenCookie + "=" + c.token;
     }},
    {"WrongSession",
     [](const market::SessionCookies& c) {
         auto wrong = c;
         wrong.session[0] = wrong.session[0] == 'a' ? 'b' : 'a';
         return market::CookieHeaderOf(wrong);
     }},
};

class SessionCookiesTest : public MarketFixture, public ::testing::WithParamInterface<CookieCase> {
protected:
    void SetUp() override { StartMarket(); }

    // The data requests of the program, with the text their reply holds
    // when signed in.
    struct DataRequest {
        std::string url;
        std::string body;  // POST when not empty
        platform::Text pattern;
    };
    std::vector<DataRequest> DataRequests()
    {
        auto data = TheMarket().Snapshot();
        const market::Order* shipped = nullptr;
        for (const auto& order : data.orders)
            if (order.status == market::OrderStatus::Shipped && shipped == nullptr) shipped = &order;
        return {
            {ProgramAddress(EndpointRole::Trade), HarvestFormBody(1), patterns::kPaging},
            {ProgramAddress(EndpointRole::Trade), WatchFormBody(1), patterns::kPaging},
            {ProgramAddress(EndpointRole::Logistics, shipped->id), "", patterns::kLogisticsNumber},
            {ProgramAddress(EndpointRole::Trace, shipped->parcels[0].logisticsNumber), "",
             patterns::kWaybill},
            {ProgramAddress(EndpointRole::SellerCentre), "", patterns::kAvatar},
            {ProgramAddress(EndpointRole::MemberHome), "", patterns::kIdentity},
        };
    }
    static HttpReply Send(const DataRequest& request, const std::string& cookie)
    {
        HttpCall call;
        call.url = request.url;
        call.cookie = cookie;
        call.followRedirects = true;
        if (!request.body.empty()) {
            call.method = "POST";
            call.body = request.body;
        }
        return Fetch(call);
    }
};

TEST_P(SessionCookiesTest, DataRequestsGetTheLoginPageInstead)
{
    market::SessionCookies cookies = TheMarket().SignIn();
    for (const auto& request : DataRequests()) {
        HttpReply reply = Send(request, GetParam().cookie(cookies));
        EXPECT_TRUE(IsLoginPage(reply)) << request.url;
        EXPECT_TRUE(platform::AllMatches(request.pattern, reply.body).empty()) << request.url;
    }
}

INSTANTIATE_TEST_SUITE_P(Cookies, SessionCookiesTest, ::testing::ValuesIn(kCookieCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SignedInTest : public SessionCookiesTest {};

TEST_F(SignedInTest, AllCookiesGiveDataUntilSignOut)
{
    std::string cookie = market::CookieHeaderOf(TheMarket().SignIn());
    for (const auto& request : DataRequests()) {
        HttpReply reply = Send(request, cookie);
        EXPECT_FALSE(IsLoginPage(reply)) << request.url;
        EXPECT_FALSE(platform::AllMatches(request.pattern, reply.body).empty()) << request.url;
    }
    TheMarket().SignOut();
    for (const auto& request : DataRequests()) EXPECT_TRUE(IsLoginPage(Send(request, cookie))) << request.url;
}

TEST_F(SignedInTest, TheAvatarAndTheIMAddressNeedNoSignIn)
{
    EXPECT_EQ(Get(Url("myseller", "/avatar/seller.png")).status, 200);
    EXPECT_EQ(Get(ProgramAddress(EndpointRole::ImContact, "a&site=cntaobao&fromid=cntaobaob")).status, 200);
}

}  // namespace
}  // namespace market_test
