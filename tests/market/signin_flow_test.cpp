// The sign-in as a browser goes through it: member home page, login page,
// password form, cookies, security check, archived trade page, error page.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>

#include "common/patterns.h"
#include "demo/sessions.h"
#include "demo/url_text.h"
#include "platform/regex.h"
#include "tests/support/market_fixture.h"

namespace market_test {
using namespace test_support;
namespace {

class SignInFlowTest : public MarketFixture {
protected:
    void SetUp() override { StartMarket(); }

    std::string LoginForm(const std::string& password) const
    {
        return "TPL_username=" + market::PercentEncoded(market::DefaultSellerNick()) +
               "&TPL_password=" + password +
               "&redirectURL=" + market::PercentEncoded(ProgramAddress(EndpointRole::MemberHome));
    }
    HttpReply PostLogin(const std::string& password)
    {
        return Post(Url("login", "/member/login.jhtml"), LoginForm(password));
    }

    static std::string CookieHeaderFrom(const HttpReply& reply)
    {
        std::string header;
        for (const auto& value : reply.setCookies)
            header += (header.empty() ? "" : "; ") + value.substr(0, value.find(';'));
        return header;
    }
    bool ShowsIdentity(const std::string& cookie)
    {
        HttpReply home = Get(ProgramAddress(EndpointRole::MemberHome), cookie);
        auto matches = platform::AllMatches(patterns::kIdentity, home.body);
        return home.status == 200 && !matches.empty() && matches[0][2] == TheMarket().SellerNick();
    }
};

TEST_F(SignInFlowTest, MemberHomeSendsAStrangerToTheLoginPageWithoutItsOwnMarker)
{
    HttpReply reply = Get(ProgramAddress(EndpointRole::MemberHome));
    EXPECT_EQ(reply.status, 302);
    EXPECT_TRUE(AddressHasMarker(reply.location, EndpointRole::Login)) << reply.location;
    EXPECT_FALSE(AddressHasMarker(reply.location, EndpointRole::MemberHome)) << reply.location;
    EXPECT_NE(reply.location.find("redirectURL=http%3A%2F%2Fi.market.localhost"), std::string::npos);
}

TEST_F(SignInFlowTest, LoginPageHasTheSwitchThePasswordFormAndTheDemoAccount)
{
    HttpReply reply = Get(Url("login", "/member/login.jhtml"));
    ASSERT_EQ(reply.status, 200);
    EXPECT_NE(reply.contentType.find("charset=gbk"), std::string::npos);
    for (const char* piece :
         {"id=\"J_Quick2Static\"", "name=\"TPL_username\"", "name=\"TPL_password\"", "method=\"post\"",
          "id=\"J_StaticLogin\" style=\"display:none\"", "if (!false) return;"})
        EXPECT_TRUE(platform::Contains(reply.body, piece)) << piece;
    EXPECT_TRUE(platform::Contains(reply.body, market::DefaultSellerNick()));
    EXPECT_TRUE(platform::Contains(reply.body, "demo123"));
}

TEST_F(SignInFlowTest, AutoSignInIsTheLoginPagesOwnScript)
{
    TearDown();
    auto options = DefaultOptions();
    options.autoSignIn = true;
    StartMarket(options);
    HttpReply reply = Get(Url("login", "/member/login.jhtml"));
    EXPECT_TRUE(platform::Contains(reply.body, "if (!true) return;"));
    EXPECT_TRUE(platform::Contains(reply.body, "getElementById('J_Form').submit()"));
}

TEST_F(SignInFlowTest, WrongPasswordShowsTheFormAgainWithoutCookies)
{
    HttpReply reply = PostLogin("wrong");
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.setCookies.empty());
    EXPECT_TRUE(platform::Contains(reply.body, "if (true) showForm();"));
    EXPECT_EQ(TheMarket().SessionCount(), 0u);
}

TEST_F(SignInFlowTest, SignInSetsTheSessionCookiesAndReturnsToMemberHome)
{
    HttpReply reply = PostLogin("demo123");
    ASSERT_EQ(reply.status, 302);
    EXPECT_TRUE(AddressHasMarker(reply.location, EndpointRole::MemberHome)) << reply.location;
    ASSERT_EQ(reply.setCookies.size(), 3u);
    int httpOnly = 0;
    for (const auto& value : reply.setCookies) {
        EXPECT_NE(value.find("; Domain=market.localhost;"), std::string::npos) << value;
        httpOnly += value.find("; HttpOnly") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(httpOnly, 1);
    EXPECT_TRUE(ShowsIdentity(CookieHeaderFrom(reply)));
}

TEST_F(SignInFlowTest, AClientsCookieStoreCarriesTheSignInToEveryHost)
{
    char jar[] = "/tmp/market_cookies_XXXXXX";
    int fd = mkstemp(jar);
    ASSERT_GE(fd, 0);
    close(fd);
    HttpCall login;
    login.url = Url("login", "/member/login.jhtml");
    login.method = "POST";
    login.body = LoginForm("demo123");
    login.cookieFile = jar;
    login.followRedirects = true;
    HttpReply home = Fetch(login);
    EXPECT_TRUE(AddressHasMarker(home.effectiveUrl, EndpointRole::MemberHome));
    EXPECT_FALSE(platform::AllMatches(patterns::kIdentity, home.body).empty());

    HttpCall trade;
    trade.url = ProgramAddress(EndpointRole::SellerCentre);
    trade.cookieFile = jar;
    HttpReply layout = Fetch(trade);
    EXPECT_FALSE(platform::AllMatches(patterns::kAvatar, layout.body).empty());
    std::remove(jar);
}

TEST_F(SignInFlowTest, SecurityCheckStandsBetweenPasswordAndSession)
{
    TheMarket().SetSecurityCheck(true);
    HttpReply login = PostLogin("demo123");
    ASSERT_EQ(login.status, 302);
    EXPECT_TRUE(AddressHasMarker(login.location, EndpointRole::SecurityCheck)) << login.location;
    EXPECT_TRUE(login.setCookies.empty());

    std::string query = login.location.substr(login.location.find('?') + 1);
    auto fields = market::ParseForm(query);
    HttpReply page = Get(login.location);
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(platform::Contains(page.body, TheMarket().VerificationCode()));

    std::string form = "ticket=" + market::PercentEncoded(fields["ticket"]) +
                       "&redirectURL=" + market::PercentEncoded(fields["redirectURL"]) + "&code=";
    HttpReply wrong = Post(Url("sec", "/query.htm"), form + "0");
    EXPECT_EQ(wrong.status, 200);
    EXPECT_TRUE(wrong.setCookies.empty());
    EXPECT_TRUE(TheMarket().SecurityCheckOn());

    HttpReply passed = Post(Url("sec", "/query.htm"), form + TheMarket().VerificationCode());
    ASSERT_EQ(passed.status, 302);
    EXPECT_TRUE(AddressHasMarker(passed.location, EndpointRole::TradeArchive)) << passed.location;
    EXPECT_EQ(passed.setCookies.size(), 3u);
    EXPECT_FALSE(TheMarket().SecurityCheckOn());

    HttpReply archive = Get(passed.location);
    EXPECT_EQ(archive.status, 200);
    EXPECT_TRUE(platform::Contains(archive.body,
                                   "location.replace(\"" + ProgramAddress(EndpointRole::MemberHome) + "\")"));
    EXPECT_TRUE(ShowsIdentity(CookieHeaderFrom(passed)));
}

TEST_F(SignInFlowTest, SecurityCheckCanInterruptASignedInSeller)
{
    std::string cookie = SignIn();
    TheMarket().SetSecurityCheck(true);
    HttpReply home = Get(ProgramAddress(EndpointRole::MemberHome), cookie);
    ASSERT_EQ(home.status, 302);
    EXPECT_TRUE(AddressHasMarker(home.location, EndpointRole::SecurityCheck));
    HttpReply passed = Post(Url("sec", "/query.htm"), "code=" + TheMarket().VerificationCode(), cookie);
    EXPECT_EQ(passed.status, 302);
    EXPECT_TRUE(passed.setCookies.empty());
    EXPECT_TRUE(ShowsIdentity(cookie));
}

TEST_F(SignInFlowTest, ErrorPageComesOnceWhenTriggered)
{
    TheMarket().SetErrorPageNext(true);
    HttpReply first = Get(ProgramAddress(EndpointRole::MemberHome));
    EXPECT_TRUE(AddressHasMarker(first.location, EndpointRole::ErrorPage)) << first.location;
    HttpReply error = Get(first.location);
    EXPECT_EQ(error.status, 200);
    HttpReply second = Get(ProgramAddress(EndpointRole::MemberHome));
    EXPECT_TRUE(AddressHasMarker(second.location, EndpointRole::Login)) << second.location;
}

TEST_F(SignInFlowTest, ReturnAddressesLeadOnlyToTheMarket)
{
    HttpReply reply = Post(Url("login", "/member/login.jhtml"),
                           "TPL_username=" + market::PercentEncoded(market::DefaultSellerNick()) +
                               "&TPL_password=demo123&redirectURL=http%3A%2F%2Fexample.com%2F");
    EXPECT_EQ(reply.location, ProgramAddress(EndpointRole::MemberHome));
}

}  // namespace
}  // namespace market_test
