#include "market_fixture.h"

#include <cstdlib>

#include "platform/text.h"
#include "sessions.h"

namespace market_test {

market::MarketOptions MarketFixture::DefaultOptions()
{
    market::MarketOptions options;
    options.seed = 7;
    options.orders = 40;
    options.sellerNick = market::DefaultSellerNick();
    return options;
}

void MarketFixture::StartMarket(market::MarketOptions options)
{
    server_ = std::make_unique<market::MarketServer>(options);
    port_ = server_->Start();
    ASSERT_GT(port_, 0);
    std::string marketplace = "http://" + Base();
    setenv("DORVAN_MARKETPLACE", marketplace.c_str(), 1);
    ReloadMarketplaceSetting();
}

void MarketFixture::TearDown()
{
    if (server_) server_->Stop();
    server_.reset();
    unsetenv("DORVAN_MARKETPLACE");
    ReloadMarketplaceSetting();
}

std::string MarketFixture::Base() const { return "market.localhost:" + std::to_string(port_); }

std::string MarketFixture::Url(const std::string& label, const std::string& pathAndQuery) const
{
    return "http://" + label + "." + Base() + pathAndQuery;
}

std::string MarketFixture::SignIn() { return market::CookieHeaderOf(TheMarket().SignIn()); }

std::string MarketFixture::ProgramAddress(EndpointRole role, const std::string& appended)
{
    return EndpointAddress(role) + appended;
}

bool IsLoginPage(const HttpReply& reply)
{
    return reply.status == 200 && platform::Contains(reply.body, "J_Quick2Static") &&
           reply.effectiveUrl.find("/member/login.jhtml") != std::string::npos;
}

}  // namespace market_test
