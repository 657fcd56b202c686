#pragma once
// The program as the soak runs it: the demo marketplace in this process, the
// program directory in a temporary folder, a grid, status bar, refresh timer
// and tray icon without a window, and the real start of work and refresh
// ticks against that marketplace.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demo/market_server.h"
#include "platform/grid.h"
#include "platform/text.h"

namespace soak {

struct SoakSettings {
    int orders = 200;
    std::uint64_t seed = 13;
    double faultRate = 0.3;    // share of the replies of every endpoint that fail
    int stallMs = 2000;        // length of a stalled reply
    int lookupSpacingMs = 20;  // between two lookup starts of a tick
};

class SoakProgram {
public:
    explicit SoakProgram(const SoakSettings& settings);
    ~SoakProgram();
    SoakProgram(const SoakProgram&) = delete;
    SoakProgram& operator=(const SoakProgram&) = delete;

    // Starts the marketplace, signs the request store in and runs the start
    // of work on the member home page, then waits for its lookups. False,
    // with the reason, when the start of work did not open the seller's
    // database.
    bool StartWork(std::string& error);

    // Every kind of fault on the configured share of every endpoint's
    // replies, or none.
    void FaultsOn();
    void FaultsOff();

    // One refresh tick, then the wait until its lookups have finished.
    void RunTick();
    // False when the lookups are still running after `seconds`.
    bool WaitForLookups(int seconds);

    market::MarketServer& Server() { return *server_; }
    market::Market& Market() { return server_->GetMarket(); }
    platform::Grid& Grid();

    // The orders the awaiting-orders watch remembers now (table OK1), read
    // through a connection of their own.
    std::vector<platform::Text> RememberedOrders() const;
    platform::FilePath DatabasePath() const;
    platform::FilePath DictionaryPath() const;

private:
    SoakSettings settings_;
    std::unique_ptr<market::MarketServer> server_;
    std::string directory_;
};

}  // namespace soak
