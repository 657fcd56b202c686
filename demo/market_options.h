#pragma once
// The settings of a demo marketplace, from the command line of dorvan-market
// or set directly by tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text.h"

namespace market {

struct MarketOptions {
    int port = 0;                 // 0 picks a free port
    std::uint64_t seed = 1;       // data set, tokens, clock steps and faults
    int orders = 40;              // 0 to 10,000
    double paceSeconds = 0;       // seconds between two steps of the clock; 0 stops it
    bool autoSignIn = false;      // the login and verification pages fill themselves in
    bool imWindow = false;        // the IM contact address opens a reception window
    bool securityCheck = false;   // the first sign-in passes the security check
    bool rememberSignIn = false;  // sign-in cookies carry an expiry instead of ending with the browser
    std::string logPath;          // request log file, one JSON line per request
    platform::Text sellerNick;    // the demo account (code page 936)
    platform::Text secondSeller;  // another seller's account name, same password; empty: none
    std::string password = "demo123";
    std::vector<std::string> faults;  // "endpoint:rate[:kinds[:delayMs]]"
};

// The demo account's name when none is given.
platform::Text DefaultSellerNick();

// Reads the command line; false with a message in `error` (or "help") when
// it cannot be read.
bool ParseMarketOptions(int argc, char** argv, MarketOptions& options, std::string& error);
std::string MarketUsage();

}  // namespace market
