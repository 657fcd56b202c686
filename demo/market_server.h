#pragma once
// The demo marketplace server: one HTTP server on 127.0.0.1 that plays every
// role of the marketplace (told apart by host name), with the fault
// injection, the request log, the control interface and the clock that
// moves the data set on.
#include <memory>

#include "faults.h"
#include "market.h"
#include "market_options.h"
#include "request_log.h"

namespace market {

class MarketServer {
public:
    explicit MarketServer(const MarketOptions& options);
    ~MarketServer();
    MarketServer(const MarketServer&) = delete;
    MarketServer& operator=(const MarketServer&) = delete;

    // Binds 127.0.0.1 on the options' port (0: a free one) and serves on
    // threads of its own. Returns the port, or -1 when it cannot bind. (It
    // makes the process ignore SIGPIPE, so that a client going away in the
    // middle of a reply does not end it.)
    int Start();
    // Stops serving and the clock; waits for both.
    void Stop();
    // True once the control interface asked the market to stop.
    bool StopRequested() const;

    int Port() const;
    Market& GetMarket();
    FaultTable& Faults();
    RequestLog& Log();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace market
