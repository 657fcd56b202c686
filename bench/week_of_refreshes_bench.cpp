// A week of refresh ticks (1,008 at one every 10 minutes) of the order
// passes, run back to back with the lookup spacing and the retry waits at 0,
// against the demo marketplace running as a process of its own. Prints
// resident memory, heap in use, threads (while the lookup queue is idle),
// open files, the seller database's size and the grid's rows at ticks 100,
// 500 and the last, in two scenarios:
//  a) a fixed set of 1,500 orders whose parcels keep moving and signing,
//     with faults on some replies; targets: memory grows less than 5 MB from
//     tick 100 to the last, threads, open files and the database constant;
//  b) 5 orders shipping each tick, with 5 new orders awaiting shipment
//     added each tick through the control interface (memory per added
//     row).
// Runs without a display: the program's window is replaced by stand-ins.
//
//   week_of_refreshes_bench [--ticks N] [--scenario a|b] [--market PATH]
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/week_of_refreshes/market_process.h"
#include "bench/week_of_refreshes/process_figures.h"
#include "bench/week_of_refreshes/window_stand_ins.h"
#include "common/grid_columns.h"
#include "common/program_values.h"
#include "common/texts.h"
#include "platform/cookie_jar.h"
#include "platform/program_dir.h"
#include "signin/seller_database.h"
#include "signin/start_work.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fake_grid.h"
#include "tracking/lookup_settings.h"
#include "tracking/refresh.h"
#include "tracking/trace_queue.h"
#include "web/endpoints.h"
#include "web/fetch_page.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWeekOfTicks = 1008;
constexpr int kFixedOrders = 1500;
constexpr int kShippedEachTick = 5;
// Scenario b's marketplace at the start; 5 orders are added to it each tick
// (6,540 after a week), within the 10,000 the demo marketplace holds.
constexpr int kGrowingMarketOrders = 1500;

#ifndef DORVAN_MARKET_BINARY
#define DORVAN_MARKET_BINARY "dorvan-market"
#endif

struct Options {
    int ticks = kWeekOfTicks;
    std::string scenarios = "ab";
    std::string market = DORVAN_MARKET_BINARY;
};

// The window's stand-ins live as long as the process: a lookup still
// running at the end must never meet a destroyed control.
test_support::FakeGrid* const grid = new test_support::FakeGrid(kGridColumnCount);

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void WaitForLookups()
{
    while (!TraceLookupsIdle()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    traceLock->Enter();
    traceLock->Leave();
}

// The order numbers of the grid's main rows.
std::vector<std::string> OrdersInGrid()
{
    std::vector<std::string> orders;
    std::set<std::string> seen;
    for (int row = 1; row < grid->RowCount(); ++row) {
        const std::string id = grid->Cell(row, 0);
        if (!id.empty() && std::isdigit(static_cast<unsigned char>(id[0])) && seen.insert(id).second)
            orders.push_back(id);
    }
    return orders;
}

// The ids of the orders the marketplace lists as `listedAs` ("PAID":
// awaiting shipment, "SEND": shipped), read from its control interface's
// data set.
std::vector<std::string> OrdersListedAs(const week_bench::MarketProcess& market, const std::string& listedAs)
{
    const std::string json = market.Control("orders");
    std::vector<std::string> ids;
    const std::string idKey = "{\"id\":\"";
    for (size_t at = json.find(idKey); at != std::string::npos; at = json.find(idKey, at + 1)) {
        const size_t end = json.find('"', at + idKey.size());
        const size_t listed = json.find("\"listedAs\":\"", end);
        if (end == std::string::npos || listed == std::string::npos) break;
        if (json.compare(listed + 12, listedAs.size() + 1, listedAs + "\"") == 0)
            ids.push_back(json.substr(at + idKey.size(), end - at - idKey.size()));
    }
    return ids;
}

struct Run {
    std::unique_ptr<week_bench::MarketProcess> market;
    std::string directory;
};

// Every parcel of the shipped orders at the end of its journey.
void FinishShippedJourneys(const week_bench::MarketProcess& market)
{
    for (const auto& order : OrdersListedAs(market, "SEND"))
        for (int step = 0; step < 30; ++step)
            if (market.Control("advance?order=" + order).find("\"ok\":true") == std::string::npos) break;
}

// The program directory, the marketplace process, the sign-in and the start
// of work with its lookups; false with a message when something failed.
// With `journeysEnded`, the parcels shipped before the start of work have
// all arrived.
bool StartProgram(const Options& options, const std::string& name, const std::vector<std::string>& arguments,
                  bool journeysEnded, Run& run)
{
    run.directory =
        (fs::temp_directory_path() / ("dorvan-week-" + name + "-" + std::to_string(getpid()))).string();
    fs::remove_all(run.directory);
    fs::create_directories(run.directory);
    platform::SetProgramDirectory(run.directory);
    run.market = std::make_unique<week_bench::MarketProcess>(options.market, arguments,
                                                             run.directory + "/market-output.txt");
    if (run.market->Port() <= 0) {
        std::printf("FAILED: %s did not start listening\n", options.market.c_str());
        return false;
    }
    if (journeysEnded) FinishShippedJourneys(*run.market);
    const std::string marketplace = "http://market.localhost:" + std::to_string(run.market->Port());
    setenv("DORVAN_MARKETPLACE", marketplace.c_str(), 1);
    ReloadMarketplaceSetting();
    if (!run.market->SignInProgram()) {
        std::printf("FAILED: the marketplace gave no sign-in cookies\n");
        return false;
    }
    const platform::Text home = platform::TextOfBytes(FetchPage(EndpointAddress(EndpointRole::MemberHome)));
    StartWork(home);
    if (sellerNick.empty() || orderDb == nullptr || !orderDb->IsOpen()) {
        std::printf("FAILED: the start of work did not open the seller's database\n");
        return false;
    }
    WaitForLookups();
    return true;
}

void EndProgram(Run& run)
{
    WaitForLookups();
    run.market.reset();
    std::error_code ignored;
    fs::remove_all(run.directory, ignored);
}

struct Sample {
    int tick = 0;
    week_bench::ProcessFigures figures;
    int rows = 0;
};

Sample TakeSample(int tick)
{
    malloc_trim(0);
    return {tick, week_bench::ReadProcessFigures(SellerDatabasePath(sellerNick)), grid->RowCount() - 1};
}

void PrintSample(const Sample& sample, double seconds)
{
    const auto& f = sample.figures;
    std::printf(
        "  tick %4d: resident %7.1f MB, heap in use %7.1f MB, threads %d, open files %d, database %lld "
        "bytes, "
        "grid rows %d (%.0f s)\n",
        sample.tick, f.residentKb / 1024.0, f.heapInUseKb / 1024.0, f.threads, f.openFiles, f.databaseBytes,
        sample.rows, seconds);
    std::fflush(stdout);
}

bool IsSampleTick(int tick, int ticks)
{
    return tick == 100 || tick == 500 || tick == ticks;
}

// Runs `ticks` refresh ticks, `move` moving the marketplace on before each,
// and prints the samples; returns them.
template <typename Move>
std::vector<Sample> RunTicks(int ticks, Move move, test_support::FakeDesktop& desktop)
{
    std::vector<Sample> samples;
    const auto start = Clock::now();
    for (int tick = 1; tick <= ticks; ++tick) {
        move(tick);
        OnRefreshTimer();
        WaitForLookups();
        // The stand-in desktop records every sound played; the real one
        // keeps nothing.
        desktop.Reset();
        if (IsSampleTick(tick, ticks)) {
            samples.push_back(TakeSample(tick));
            PrintSample(samples.back(), SecondsSince(start));
        } else if (tick % 50 == 0) {
            std::printf("  (tick %d, %d rows, %.0f s)\n", tick, grid->RowCount() - 1, SecondsSince(start));
            std::fflush(stdout);
        }
    }
    return samples;
}

void PrintGrowth(const std::vector<Sample>& samples, bool perRow)
{
    if (samples.size() < 2) return;
    const Sample& first = samples.front();
    const Sample& last = samples.back();
    const double grownMb = (last.figures.residentKb - first.figures.residentKb) / 1024.0;
    const double heapMb = (last.figures.heapInUseKb - first.figures.heapInUseKb) / 1024.0;
    std::printf(
        "  from tick %d to %d: resident %+.1f MB, heap in use %+.1f MB, threads %+d, open files %+d, "
        "database %+lld bytes, rows %+d\n",
        first.tick, last.tick, grownMb, heapMb, last.figures.threads - first.figures.threads,
        last.figures.openFiles - first.figures.openFiles,
        last.figures.databaseBytes - first.figures.databaseBytes, last.rows - first.rows);
    if (perRow && last.rows > first.rows)
        std::printf("  per added row: resident %.2f KB, heap in use %.2f KB\n",
                    (last.figures.residentKb - first.figures.residentKb) * 1.0 / (last.rows - first.rows),
                    (last.figures.heapInUseKb - first.figures.heapInUseKb) * 1.0 / (last.rows - first.rows));
    std::fflush(stdout);
}

// a) 1,500 orders, none added; each tick an eighth of them move on by one
// trace event (so parcels keep moving and, in time, are signed for), and
// 5% of every endpoint's replies fail.
int RunFixedOrders(const Options& options, test_support::FakeDesktop& desktop)
{
    std::printf(
        "a) a fixed set of %d orders, parcels moving and signing, faults on 5%% of replies, %d ticks\n",
        kFixedOrders, options.ticks);
    Run run;
    const auto start = Clock::now();
    if (!StartProgram(options, "a", {"--orders", std::to_string(kFixedOrders), "--seed", "21"}, false, run))
        return 1;
    const std::vector<std::string> orders = OrdersInGrid();
    std::printf("  start of work: %d rows for %zu shipped orders (%.0f s)\n", grid->RowCount() - 1,
                orders.size(), SecondsSince(start));
    run.market->Control("faults?endpoint=*&rate=0.05&kinds=http500%2Breset%2Btruncate%2Bgarbage%2Butf8");
    size_t next = 0;
    const size_t movingEachTick = std::max<size_t>(1, orders.size() / 8);
    auto move = [&](int) {
        for (size_t i = 0; i < movingEachTick && !orders.empty(); ++i, next = (next + 1) % orders.size())
            run.market->Control("advance?order=" + orders[next]);
    };
    const auto samples = RunTicks(options.ticks, move, desktop);
    PrintGrowth(samples, false);
    std::printf("  (targets: resident memory grows < 5 MB, threads, open files and database constant)\n");
    EndProgram(run);
    return 0;
}

// The ids of the orders an add-orders reply of the control interface names
// ("added":["ID",…]); none when it failed.
std::vector<std::string> AddedOrders(const std::string& reply)
{
    std::vector<std::string> ids;
    const std::string key = "\"added\":[";
    const size_t list = reply.find(key);
    if (list == std::string::npos) return ids;
    const size_t end = reply.find(']', list);
    for (size_t at = reply.find('"', list + key.size()); at < end; at = reply.find('"', at + 1)) {
        const size_t close = reply.find('"', at + 1);
        if (close == std::string::npos || close > end) break;
        ids.push_back(reply.substr(at + 1, close - at - 1));
        at = close;
    }
    return ids;
}

// b) A shop whose parcels shipped before the start of work have all
// arrived. Before each tick 5 orders the program has seen awaiting shipment
// ship (those awaiting at the start of work first) and 5 new ones come in
// awaiting shipment, so that the awaiting list keeps its length and the
// program's watch pass, which reports an order once it has seen it awaiting,
// finds 5 shipped orders every tick. The parcels of the orders shipped in the last 20 ticks move on.
int RunGrowingOrders(const Options& options, test_support::FakeDesktop& desktop)
{
    std::printf("b) %d orders shipping each tick, %d ticks\n", kShippedEachTick, options.ticks);
    Run run;
    const auto start = Clock::now();
    if (!StartProgram(options, "b", {"--orders", std::to_string(kGrowingMarketOrders), "--seed", "22"}, true,
                      run))
        return 1;
    const std::vector<std::string> listed = OrdersListedAs(*run.market, "PAID");
    std::deque<std::string> awaiting(listed.begin(), listed.end());
    const int startRows = grid->RowCount() - 1;
    const size_t startOrders = OrdersInGrid().size();
    std::printf("  start of work: %d rows, %zu orders awaiting shipment (%.0f s)\n", startRows,
                awaiting.size(), SecondsSince(start));
    std::vector<std::string> shippedHere;
    int ticksShortOfOrders = 0;
    auto move = [&](int) {
        int shipped = 0;
        while (shipped < kShippedEachTick && !awaiting.empty()) {
            const std::string order = awaiting.front();
            awaiting.pop_front();
            if (run.market->Control("ship?order=" + order).find("\"ok\":true") == std::string::npos) continue;
            shippedHere.push_back(order);
            ++shipped;
        }
        if (shipped < kShippedEachTick) ++ticksShortOfOrders;
        for (const auto& order :
             AddedOrders(run.market->Control("add-orders?count=" + std::to_string(kShippedEachTick))))
            awaiting.push_back(order);
        // The orders shipped in the last 20 ticks move on by one event.
        const size_t recent = std::min<size_t>(shippedHere.size(), kShippedEachTick * 20);
        for (size_t i = shippedHere.size() - recent; i < shippedHere.size(); ++i)
            run.market->Control("advance?order=" + shippedHere[i]);
    };
    const auto samples = RunTicks(options.ticks, move, desktop);
    PrintGrowth(samples, true);
    // A row for each parcel: an order adds one to three rows.
    std::printf(
        "  shipped %zu orders in %d ticks; since the start of work: orders in the grid %+lld, rows %+d\n",
        shippedHere.size(), options.ticks,
        static_cast<long long>(OrdersInGrid().size()) - static_cast<long long>(startOrders),
        grid->RowCount() - 1 - startRows);
    if (ticksShortOfOrders > 0)
        std::printf("  FAILED: %d ticks shipped fewer than %d orders\n", ticksShortOfOrders,
                    kShippedEachTick);
    EndProgram(run);
    return ticksShortOfOrders > 0 ? 1 : 0;
}

bool ReadOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--ticks" && i + 1 < argc)
            options.ticks = std::atoi(argv[++i]);
        else if (word == "--scenario" && i + 1 < argc)
            options.scenarios = argv[++i];
        else if (word == "--market" && i + 1 < argc)
            options.market = argv[++i];
        else
            return false;
    }
    return options.ticks >= 1 &&
           (options.scenarios == "a" || options.scenarios == "b" || options.scenarios == "ab");
}

}  // namespace

// Each scenario runs in a process of its own, so that the second starts
// from a fresh program as the first did.
int RunEachScenarioAlone(int argc, char** argv)
{
    int code = 0;
    for (const char* scenario : {"a", "b"}) {
        std::vector<std::string> words(argv, argv + argc);
        words.push_back("--scenario");
        words.push_back(scenario);
        std::vector<char*> arguments;
        for (auto& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            execv("/proc/self/exe", arguments.data());
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            code = 1;
    }
    return code;
}

int main(int argc, char** argv)
{
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: week_of_refreshes_bench [--ticks N] [--scenario a|b] [--market PATH]\n"
                     "  (default: %d ticks, both scenarios, %s)\n",
                     kWeekOfTicks, DORVAN_MARKET_BINARY);
        return 2;
    }
    if (options.scenarios == "ab") return RunEachScenarioAlone(argc, argv);

    platform::SetCookieStoreFile("");
    test_support::FakeDesktop& desktop = test_support::InstallFakePlatform();
    week_bench::InstallWindowStandIns(grid);
    orderDb = new platform::SqliteDB;
    ok1Table = new platform::SqliteTable;
    ok2Table = new platform::SqliteTable;
    // A week in minutes: no spacing between lookups, no wait between the
    // retries of an order's logistics numbers.
    refreshLookupSpacingMs = 0;
    logisticsRetryWaitMs = 0;

    const int code =
        options.scenarios == "a" ? RunFixedOrders(options, desktop) : RunGrowingOrders(options, desktop);
    std::fflush(stdout);
    // Leaves without static destructors: the stand-ins outlive every thread.
    std::_Exit(code);
}
