#include "tests/support/in_process_market.h"

#include <cstdlib>

#include "platform/cookie_jar.h"
#include "web/endpoints.h"

namespace test_support {

std::string InProcessMarketBase(int port)
{
    return "market.localhost:" + std::to_string(port);
}

void PointProgramAtMarket(int port)
{
    const std::string marketplace = "http://" + InProcessMarketBase(port);
    setenv("DORVAN_MARKETPLACE", marketplace.c_str(), 1);
    ReloadMarketplaceSetting();
}

market::SessionCookies SignInCookieStore(market::MarketServer& server)
{
    const market::SessionCookies session = server.GetMarket().SignIn();
    // The cookies carry the domain all hosts share; they are written for an
    // address of the member host, which lies within that domain.
    const std::string url = "http://i." + InProcessMarketBase(server.Port()) + "/";
    for (const auto& value : market::SetCookieValues(session, "market.localhost"))
        platform::InternetSetCookie(url, "", value);
    return session;
}

}  // namespace test_support
