#pragma once
// A demo marketplace serving in this process, made the program's
// marketplace: the endpoint table pointed at it and the program's shared
// cookie store signed in, as the browser pane leaves it after a sign-in.
// Used by the tracking tests and the benchmarks that run the program's
// routines against the market.
#include <string>

#include "demo/market_server.h"
#include "demo/sessions.h"

namespace test_support {

// "market.localhost:PORT", the host every role of the market is a label of.
std::string InProcessMarketBase(int port);

// "http://market.localhost:PORT": the market on `port` named as the
// program's marketplace (for ScopedMarketplace).
std::string InProcessMarketAddress(int port);

// Points the program's endpoint table at the market listening on `port`
// for the rest of the process, for programs that run against one market
// until they end (the benchmarks). Tests hold a ScopedMarketplace instead.
void PointProgramAtMarket(int port);

// Opens a session of the demo account on the started `server` and stores its
// cookies in the program's shared cookie store; returns the session.
market::SessionCookies SignInCookieStore(market::MarketServer& server);

}  // namespace test_support
