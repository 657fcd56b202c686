// Two refresh ticks over 10,000 rows against a demo marketplace in this
// process whose trace service answers each lookup in 200 ms, with the
// spacing between lookup starts shortened to 10 ms: the lookups of the first
// tick are still waiting when the second tick starts. Prints the peak thread
// count of the process, the growth of resident memory and the duplicate
// lookups (targets: threads bounded by a constant, growth under 50 MB, no
// duplicates). Runs without a desktop: waits sleep.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "bench/week_of_refreshes/process_figures.h"
#include "common/grid_columns.h"
#include "common/program_values.h"
#include "common/status_dictionary.h"
#include "demo/faults.h"
#include "demo/market_server.h"
#include "platform/cookie_jar.h"
#include "platform/messages.h"
#include "platform/program_dir.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_grid.h"
#include "tests/support/in_process_market.h"
#include "tracking/refresh.h"
#include "tracking/trace_queue.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 10000;

market::DataSet ShippedOrders(int count)
{
    market::DataSet data;
    const std::time_t now = std::time(nullptr);
    for (int i = 0; i < count; ++i) {
        market::Order order;
        order.id = std::to_string(4100000000LL + i);
        order.buyer = "buyer" + std::to_string(i);
        order.status = market::OrderStatus::Shipped;
        order.shipped = true;
        market::Parcel parcel;
        parcel.logisticsNumber = "LP" + order.id;
        parcel.mailNo = "YT" + std::to_string(7100000000LL + i);
        parcel.carrier = "Carrier";
        parcel.events.push_back({"CONSIGN", now - 3600, "shipped"});
        order.parcels.push_back(parcel);
        data.orders.push_back(order);
    }
    return data;
}

// Trace requests served so far, by logistics number.
std::map<std::string, int> TracedNumbers(market::MarketServer& server)
{
    std::map<std::string, int> traced;
    for (const auto& line : server.Log().Lines()) {
        if (line.find("\"role\":\"trace\"") == std::string::npos) continue;
        const size_t at = line.find("orderCode=");
        if (at == std::string::npos) continue;
        const size_t end = line.find_first_of("&\"", at + 10);
        ++traced[line.substr(at + 10, end - at - 10)];
    }
    return traced;
}

}  // namespace

int main()
{
    const std::string directory = "/tmp/dorvan-refresh-queue-bench-" + std::to_string(getpid());
    std::system(("mkdir -p " + directory).c_str());
    platform::SetProgramDirectory(directory);
    platform::SetCookieStoreFile("");
    SeedStatusDictionary();

    market::MarketOptions options;
    options.orders = 0;
    options.sellerNick = market::DefaultSellerNick();
    market::MarketServer server(options);
    const int port = server.Start();
    server.GetMarket().ReplaceData(ShippedOrders(kRows));
    market::FaultRule slowTrace;
    slowTrace.rate = 1.0;
    slowTrace.kinds = {market::FaultKind::Delay};
    slowTrace.delayMs = 200;
    server.Faults().Set("trace", slowTrace);
    test_support::PointProgramAtMarket(port);
    test_support::SignInCookieStore(server);

    test_support::FakeGrid grid(kGridColumnCount);
    test_support::RecordingTimer timer;
    高级表格1 = &grid;
    时钟1 = &timer;
    traceLock = new platform::Lock();
    for (int i = 0; i < kRows; ++i) {
        const int row = grid.AppendRow();
        grid.SetCell(row, 0, std::to_string(4100000000LL + i));
        grid.SetCell(row, 1, "buyer" + std::to_string(i));
        grid.SetCell(row, 2, "LP" + std::to_string(4100000000LL + i));
    }
    refreshLookupSpacingMs = 10;

    std::atomic<bool> sampling{true};
    std::atomic<long> peakThreads{0};
    std::thread sampler([&] {
        while (sampling) {
            peakThreads = std::max(peakThreads.load(), week_bench::ProcessStatusField("Threads"));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long threadsBefore = week_bench::ProcessStatusField("Threads");
    const long residentBefore = week_bench::ProcessStatusField("VmRSS");

    const auto start = Clock::now();
    for (int tick = 1; tick <= 2; ++tick) {
        OnRefreshTimer();
        std::printf("tick %d ended after %.1f s: %d lookups waiting, %zu trace requests served\n", tick,
                    std::chrono::duration<double>(Clock::now() - start).count(), WaitingTraceLookups(),
                    TracedNumbers(server).size());
        std::fflush(stdout);
    }
    const long residentAfter = week_bench::ProcessStatusField("VmRSS");
    sampling = false;
    sampler.join();

    const auto traced = TracedNumbers(server);
    int servedTwice = 0, served = 0;
    for (const auto& [number, count] : traced) {
        served += count;
        if (count > 1) servedTwice += count - 1;
    }
    const int waiting = WaitingTraceLookups();
    // Duplicates: trace requests for a row already traced in this run (none
    // is due within two ticks whose lookups have not all been served), and
    // waiting lookups beyond one per row.
    const int duplicates = servedTwice + std::max(0, waiting - kRows);
    std::printf("two refresh ticks over %d rows, lookups 10 ms apart, each trace answered in 200 ms:\n",
                kRows);
    std::printf("  threads: %ld before the ticks, peak %ld during them (target: bounded by a constant)\n",
                threadsBefore, peakThreads.load());
    std::printf("  resident memory grew by %.1f MB (target < 50 MB)\n",
                (residentAfter - residentBefore) / 1024.0);
    std::printf(
        "  duplicate lookups: %d (%d trace requests served, %d for a row already served; %d waiting)"
        " (target 0)\n",
        duplicates, served, servedTwice, waiting);
    std::fflush(stdout);

    std::system(("rm -rf " + directory).c_str());
    // The lookups still waiting are left to the end of the process.
    platform::EndProgram(0);
}
