#include "tests/support/in_process_market.h"

#include <optional>

#include "platform/cookie_jar.h"
#include "tests/support/scoped_marketplace.h"

namespace test_support {

std::string InProcessMarketBase(int port)
{
    return "market.localhost:" + std::to_string(port);
}

std::string InProcessMarketAddress(int port)
{
    return "http://" + InProcessMarketBase(port);
}

void PointProgramAtMarket(int port)
{
    // Never put back, not even when the process ends: a lookup thread still
    // running then must not see the environment change under it. A second
    // call takes the first one's place.
    static auto* const pointed = new std::optional<ScopedMarketplace>;
    pointed->emplace(InProcessMarketAddress(port).c_str());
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
