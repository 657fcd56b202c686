#pragma once
// A demo marketplace started in this process on a free port, with the
// program's endpoint table pointed at it, so that tests request exactly the
// addresses the program requests.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "demo/market_server.h"
#include "tests/support/http_client.h"
#include "tests/support/scoped_marketplace.h"
#include "web/endpoints.h"

namespace test_support {

class MarketFixture : public ::testing::Test {
protected:
    // Starts the market; call from a test (or SetUp) with the options wanted.
    void StartMarket(market::MarketOptions options);
    void StartMarket() { StartMarket(DefaultOptions()); }
    void TearDown() override;

    // Makes `address` the program's marketplace until TearDown or the next
    // call (StartMarket names its market so).
    void UseMarketplace(const std::string& address);

    static market::MarketOptions DefaultOptions();

    market::Market& TheMarket() { return server_->GetMarket(); }
    market::MarketServer& Server() { return *server_; }
    int Port() const { return port_; }
    // "market.localhost:PORT"
    std::string Base() const;
    // "http://" + label + "." + Base() + pathAndQuery
    std::string Url(const std::string& label, const std::string& pathAndQuery) const;
    // The cookies of a new session, as a Cookie header.
    std::string SignIn();

    // The program's own addresses (endpoint table) with a value appended.
    static std::string ProgramAddress(EndpointRole role, const std::string& appended = std::string());

private:
    std::unique_ptr<market::MarketServer> server_;
    int port_ = -1;
    std::optional<ScopedMarketplace> marketplace_;
};

// The login page as the market serves it: what a data request without the
// sign-in gets instead of data.
bool IsLoginPage(const HttpReply& reply);

}  // namespace test_support
