// dorvan-market: the demo marketplace on 127.0.0.1. Its first line on
// standard output is "listening on 127.0.0.1:PORT"; it runs until SIGINT,
// SIGTERM or the control command "shutdown".
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>

#include "market_server.h"

int main(int argc, char** argv)
{
    market::MarketOptions options;
    std::string error;
    if (!market::ParseMarketOptions(argc, argv, options, error)) {
        bool help = error == "help";
        if (!help) std::cerr << "dorvan-market: " << error << "\n";
        std::cerr << market::MarketUsage();
        return help ? 0 : 2;
    }

    // The signals that end the market are taken by sigtimedwait below, on
    // this thread; every thread started from here on blocks them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    market::MarketServer server(options);
    int port = server.Start();
    if (port < 0) {
        std::cerr << "dorvan-market: cannot listen on 127.0.0.1:" << options.port << "\n";
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);
    std::fprintf(
        stderr, "dorvan-market: demo account %s / %s, %d orders, marketplace http://market.localhost:%d\n",
        platform::Utf8FromGbk(options.sellerNick).c_str(), options.password.c_str(), options.orders, port);
    if (!options.secondSeller.empty())
        std::fprintf(stderr, "dorvan-market: second seller %s (same password, no orders)\n",
                     platform::Utf8FromGbk(options.secondSeller).c_str());

    timespec interval{0, 200 * 1000 * 1000};
    while (!server.StopRequested()) {
        int taken = sigtimedwait(&endSignals, nullptr, &interval);
        if (taken == SIGINT || taken == SIGTERM) break;
    }
    server.Stop();
    return 0;
}
