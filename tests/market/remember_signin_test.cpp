// The sign-in cookies are session cookies unless the market remembers
// sign-ins; then they carry Max-Age and Expires, whichever way the seller
// signs in.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "demo/market_options.h"
#include "demo/sessions.h"
#include "demo/url_text.h"
#include "platform/text.h"
#include "tests/support/market_fixture.h"

namespace market_test {
using namespace test_support;
namespace {

struct RememberCase {
    bool remember;
    bool securityCheck;
};

void PrintTo(const RememberCase& c, std::ostream* out)
{
    *out << (c.remember ? "remembered" : "session") << (c.securityCheck ? ", security check" : "");
}

const RememberCase kRememberCases[] = {
    {false, false},
    {false, true},
    {true, false},
    {true, true},
};

class RememberSignInTest : public MarketFixture, public ::testing::WithParamInterface<RememberCase> {
protected:
    void SetUp() override
    {
        market::MarketOptions options = DefaultOptions();
        options.rememberSignIn = GetParam().remember;
        options.securityCheck = GetParam().securityCheck;
        StartMarket(options);
    }

    // The reply that sets the sign-in cookies: the password form's, or the
    // security check's when the market asks for one.
    HttpReply SignInReply()
    {
        const std::string returnAddress = ProgramAddress(EndpointRole::MemberHome);
        HttpReply login =
            Post(Url("login", "/member/login.jhtml"),
                 "TPL_username=" + market::PercentEncoded(market::DefaultSellerNick()) +
                     "&TPL_password=demo123&redirectURL=" + market::PercentEncoded(returnAddress));
        if (!GetParam().securityCheck) return login;
        auto fields = market::ParseForm(login.location.substr(login.location.find('?') + 1));
        return Post(Url("sec", "/query.htm"), "ticket=" + market::PercentEncoded(fields["ticket"]) +
                                                  "&redirectURL=" + market::PercentEncoded(returnAddress) +
                                                  "&code=" + TheMarket().VerificationCode());
    }

    // The value of `attribute` in a Set-Cookie line ("" when it has none).
    static std::string Attribute(const std::string& line, const std::string& attribute)
    {
        for (const std::string& part : platform::Split(line, "; ")) {
            if (part.rfind(attribute + "=", 0) == 0) return part.substr(attribute.size() + 1);
        }
        return std::string();
    }
};

TEST_P(RememberSignInTest, SignInCookiesCarryAnExpiryOnlyWhenTheMarketRemembersSignIns)
{
    HttpReply reply = SignInReply();
    ASSERT_EQ(reply.status, 302);
    ASSERT_EQ(reply.setCookies.size(), 3u);
    for (const std::string& line : reply.setCookies) {
        const std::string maxAge = Attribute(line, "Max-Age");
        const std::string expires = Attribute(line, "Expires");
        if (!GetParam().remember) {
            EXPECT_EQ(maxAge, "") << line;
            EXPECT_EQ(expires, "") << line;
            continue;
        }
        EXPECT_EQ(maxAge, std::to_string(market::kRememberedSignInSeconds)) << line;
        const time_t when = curl_getdate(expires.c_str(), nullptr);
        EXPECT_GT(when, std::time(nullptr) + market::kRememberedSignInSeconds / 2) << line;
        EXPECT_NE(line.find("; Domain=market.localhost; Path=/"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(SignIns, RememberSignInTest, ::testing::ValuesIn(kRememberCases));

TEST(RememberSignInOption, IsOffUnlessGivenOnTheCommandLine)
{
    struct Case {
        std::vector<std::string> arguments;
        bool remember;
    };
    const Case cases[] = {
        {{"dorvan-market"}, false},
        {{"dorvan-market", "--remember-signin"}, true},
        {{"dorvan-market", "--auto-sign-in", "--remember-signin", "--port", "0"}, true},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        std::vector<std::string> arguments = c.arguments;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        market::MarketOptions options;
        std::string error;
        ASSERT_TRUE(market::ParseMarketOptions(static_cast<int>(argv.size()), argv.data(), options, error))
            << error;
        EXPECT_EQ(options.rememberSignIn, c.remember) << c.arguments.size();
    }
    EXPECT_NE(market::MarketUsage().find("--remember-signin"), std::string::npos);
}

TEST(RememberSignInOption, ExpiresIsAnHttpDate)
{
    EXPECT_EQ(market::HttpDate(4070912461), "Thu, 01 Jan 2099 01:01:01 GMT");
    EXPECT_EQ(market::HttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
}

}  // namespace
}  // namespace market_test
