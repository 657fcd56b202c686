/*
 * Runs a demo market in the test process, points the program's marketplace at it, and builds
 * addresses and sign-in cookies against that market for the tests.
 */
#include "tests/support/market_fixture.h"

#include "demo/sessions.h"
#include "platform/text.h"
#include "tests/support/in_process_market.h"

namespace test_support {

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
    // On failure the assertion returns from this method, so the marketplace is never pointed at a
    // market that is not listening.
    ASSERT_GT(port_, 0);
    UseMarketplace(InProcessMarketAddress(port_));
}

void MarketFixture::TearDown()
{
    // The server is stopped before the marketplace setting is put back.
    if (server_) server_->Stop();
    server_.reset();
    marketplace_.reset();
}

void MarketFixture::UseMarketplace(const std::string& address)
{
    marketplace_.emplace(address.c_str());
}

std::string MarketFixture::Base() const
{
    return test_support::InProcessMarketBase(port_);
}

std::string MarketFixture::Url(const std::string& label, const std::string& pathAndQuery) const
{
    return "http://" + label + "." + Base() + pathAndQuery;
}

std::string MarketFixture::SignIn()
{
    return market::CookieHeaderOf(TheMarket().SignIn());
}

std::string MarketFixture::ProgramAddress(EndpointRole role, const std::string& appended)
{
    return EndpointAddress(role) + appended;
}

bool IsLoginPage(const HttpReply& reply)
{
    // All three must hold: a 200 reply whose body carries the login page marker, at a final URL on
    // the login path.
    return reply.status == 200 && platform::Contains(reply.body, "J_Quick2Static") &&
           reply.effectiveUrl.find("/member/login.jhtml") != std::string::npos;
}

}  // namespace test_support
