// The fault soak: the start of work against a demo marketplace of 200
// orders without faults, then the requested number of refresh ticks with
// faults on 30% of every endpoint's replies while the marketplace ships,
// closes and delivers, then ticks without faults until the grid stops
// changing. Prints what was served and the comparison of the grid with the
// marketplace; exits with 0 only when the comparison is exact and the
// program's files are intact.
//
//   dorvan_soak [ticks [seed]]     (default 20 ticks, seed 13)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/soak/grid_comparison.h"
#include "tests/soak/market_moves.h"
#include "tests/soak/order_history.h"
#include "tests/soak/request_figures.h"
#include "tests/soak/seller_files.h"
#include "tests/soak/soak_program.h"

namespace {

// Ticks with faults when the command line gives no count.
constexpr int kDefaultTicks = 20;
// Cap on the fault-free ticks after the faulty ones; the settling loop stops sooner once a tick
// leaves every cell as it was.
constexpr int kMostSettlingTicks = 12;
// Longest time one watchdog step may run before the process is ended as hung.
constexpr int kStepLimitSeconds = 300;

using Clock = std::chrono::steady_clock;

// Ends the soak as hung when one step (the start of work, a tick and its
// lookups) runs past the limit.
class Watchdog {
public:
    // The thread wakes once a second and measures the time since the last Step; past the limit it
    // prints the step's name and calls _Exit(3), which ends the process without joining threads or
    // running destructors. thread_ is declared after the atomics, so they are set before the
    // thread first reads them.
    Watchdog()
        : thread_([this] {
              while (!stop_) {
                  std::this_thread::sleep_for(std::chrono::seconds(1));
                  const auto since = Clock::now() - Clock::time_point(Clock::duration(stepStart_.load()));
                  if (since > std::chrono::seconds(kStepLimitSeconds)) {
                      std::printf("HANG: %s ran for more than %d s\n", step_.load(), kStepLimitSeconds);
                      std::fflush(stdout);
                      std::_Exit(3);
                  }
              }
          })
    {}
    ~Watchdog()
    {
        stop_ = true;
        thread_.join();
    }
    // Only the pointer is stored, so the name must outlive its step; every caller here passes a
    // string literal.
    void Step(const char* name)
    {
        step_ = name;
        stepStart_ = Clock::now().time_since_epoch().count();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<const char*> step_{"the start"};
    std::atomic<Clock::rep> stepStart_{Clock::now().time_since_epoch().count()};
    std::thread thread_;
};

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every cell row by row, row 0 included; two such lists differ when any cell, the row count or the
// column count changes.
std::vector<platform::Text> CellsOf(const platform::GridStore& grid)
{
    std::vector<platform::Text> cells;
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColumnCount(); ++c) cells.push_back(grid.Cell(r, c));
    return cells;
}

// Prints the total, then the counts per role and per kind in map key order, e.g. "whole run: 10
// requests served (a 4, b 6), 0 faults served ()".
void PrintFigures(const char* title, const soak::RequestFigures& figures)
{
    std::printf("%s: %zu requests served (", title, figures.requests);
    const char* separator = "";
    for (const auto& [role, count] : figures.requestsByRole) {
        std::printf("%s%s %zu", separator, role.c_str(), count);
        separator = ", ";
    }
    std::printf("), %zu faults served (", figures.faults);
    separator = "";
    for (const auto& [kind, count] : figures.faultsByKind) {
        std::printf("%s%s %zu", separator, kind.c_str(), count);
        separator = ", ";
    }
    std::printf(")\n");
}

// Returns 0 when passed, 1 when failed, 2 when the start of work fails; the watchdog ends the
// process with 3 instead.
int RunSoak(int ticks, std::uint64_t seed)
{
    const auto start = Clock::now();
    Watchdog watchdog;
    soak::SoakSettings settings;
    settings.seed = seed;
    soak::SoakProgram program(settings);
    soak::MarketMoves moves(program.Market(), settings.seed);
    // Every order ever read from OK1, with the number of ticks run when it first appeared there (0
    // for the start of work).
    std::set<platform::Text> seenAwaiting;
    std::map<platform::Text, int> firstSeenAfterTick;
    int ticksRun = 0;
    // Reads OK1 again and records only ids not seen before, so an order that leaves and comes back
    // keeps its first tick.
    auto noteRemembered = [&] {
        for (const auto& id : program.RememberedOrders())
            if (seenAwaiting.insert(id).second) firstSeenAfterTick[id] = ticksRun;
    };

    watchdog.Step("the start of work");
    // Called before StartWork, so the open shipped orders are noted before the program harvests
    // them.
    moves.NoteStartOfWork();
    std::string error;
    if (!program.StartWork(error)) {
        std::printf("FAILED: %s\n", error.c_str());
        return 2;
    }
    noteRemembered();
    // The dictionary as the start of work left it, compared byte for byte at the end.
    const std::string dictionary = soak::FileBytes(program.DictionaryPath());
    std::printf("start of work: %d rows, %zu orders awaiting, %.1f s\n", program.Grid().RowCount() - 1,
                seenAwaiting.size(), SecondsSince(start));
    std::fflush(stdout);

    // Log lines from here up to faultyTo are the replies served while faults were on; FiguresOf
    // counts that half-open range.
    const std::size_t faultyFrom = program.Server().Log().Count();
    program.FaultsOn();
    for (int tick = 1; tick <= ticks; ++tick) {
        watchdog.Step("a refresh tick with faults");
        // Within a tick the program refreshes and waits, OK1 is read, awaiting orders gain a tick,
        // then the market moves, so every move falls between two ticks.
        program.RunTick();
        ++ticksRun;
        noteRemembered();
        moves.NoteTick();
        moves.Move();
        if (tick % 10 == 0 || tick == ticks) {
            std::printf("tick %d/%d: %d rows, %.1f s\n", tick, ticks, program.Grid().RowCount() - 1,
                        SecondsSince(start));
            std::fflush(stdout);
        }
    }
    const std::size_t faultyTo = program.Server().Log().Count();
    program.FaultsOff();

    int settlingTicks = 0;
    // True so the loop runs at least once; when ticks 1 and 2 change the grid and tick 3 does not,
    // settlingTicks ends at 3.
    bool changed = true;
    std::vector<platform::Text> before = CellsOf(program.Grid());
    while (changed && settlingTicks < kMostSettlingTicks) {
        watchdog.Step("a refresh tick without faults");
        program.RunTick();
        ++ticksRun;
        noteRemembered();
        ++settlingTicks;
        std::vector<platform::Text> after = CellsOf(program.Grid());
        changed = after != before;
        before = std::move(after);
    }
    watchdog.Step("the comparison");

    // Taken after settling; Move runs only in the faulty loop, so the market has not moved since
    // its last tick.
    const market::DataSet data = program.Market().Snapshot();
    const auto shown =
        soak::OrdersToShow(data, moves.HarvestedOrders(), seenAwaiting, moves.ClosedBeforeShipping());
    const soak::Comparison comparison = soak::CompareGrid(program.Grid(), data, shown);
    // An empty capture counts as changed, so an unreadable dictionary never passes.
    const bool dictionaryKept =
        !dictionary.empty() && soak::FileBytes(program.DictionaryPath()) == dictionary;
    const soak::DatabaseCheck database = soak::CheckSellerDatabase(program.DatabasePath());

    const auto& counts = moves.Counts();
    std::printf("\nticks: %d with faults, %d without (the grid %s)\n", ticks, settlingTicks,
                changed ? "still changing" : "settled");
    std::printf(
        "market moves: %d new orders, %d shipped, %d closed awaiting, %d closed after the harvest, "
        "%d parcel events\n",
        counts.newOrders, counts.shipped, counts.closedAwaiting, counts.closedShipped,
        counts.advancedParcels);
    PrintFigures("whole run", soak::FiguresOf(program.Server().Log()));
    PrintFigures("ticks with faults", soak::FiguresOf(program.Server().Log(), faultyFrom, faultyTo));
    std::printf("rows: %d in the grid, %zu orders to show\n", comparison.gridRows, shown.size());
    std::printf("status dictionary: %s\n", dictionaryKept ? "unchanged" : "CHANGED");
    std::printf("seller database: integrity %s, OK1 %d records, OK2 %d records: %s\n",
                database.integrity.c_str(), database.ok1Records, database.ok2Records,
                database.Intact() ? "intact" : "DAMAGED");
    std::printf(
        "taken as a UTF-8 reply gave them (not compared): buyer names on %d rows, carriers on %d rows\n",
        comparison.buyersAsServed, comparison.carriersAsServed);
    std::printf("comparison: %d rows expected, %d matched, %d mismatched\n", comparison.expectedRows,
                comparison.matched, comparison.mismatched);
    for (const auto& difference : comparison.differences) std::printf("  %s\n", difference.c_str());
    const std::vector<platform::Text> remembered = program.RememberedOrders();
    int historiesShown = 0;
    // At most three orders: the counter reaches 4 on the fourth and breaks before printing it.
    for (const auto& id : comparison.ordersWithDifferences) {
        if (++historiesShown > 3) break;
        const bool inOk1 = std::find(remembered.begin(), remembered.end(), id) != remembered.end();
        // Says whether the order was seen in OK1 (after which tick) or harvested, the tick after
        // which Move shipped it (0 when it did not), whether OK1 still holds it, then its detail
        // page requests.
        std::printf("order %s: %s, shipped after tick %d, %s\n", id.c_str(),
                    seenAwaiting.count(id)
                        ? ("seen awaiting after tick " + std::to_string(firstSeenAfterTick[id])).c_str()
                        : "harvested",
                    moves.ShippedAfterTick(id), inOk1 ? "still remembered" : "no longer remembered");
        for (const auto& request : soak::DetailRequestsOf(program.Server().Log(), id))
            std::printf("    detail page %s\n", request.c_str());
    }
    // Passing needs an exact comparison, the unchanged dictionary and an intact database.
    const bool passed = comparison.Exact() && dictionaryKept && database.Intact();
    std::printf("%s in %.1f s\n", passed ? "PASSED" : "FAILED", SecondsSince(start));
    return passed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    int ticks = kDefaultTicks;
    std::uint64_t seed = soak::SoakSettings().seed;
    // atoi gives 0 for text that is not a number, which the check below rejects; a non-numeric
    // seed reads as 0.
    if (argc > 1) ticks = std::atoi(argv[1]);
    if (argc > 2) seed = std::strtoull(argv[2], nullptr, 10);
    // More than two arguments or fewer than one tick: usage on stderr and exit code 2.
    if (argc > 3 || ticks < 1) {
        std::fprintf(stderr, "usage: dorvan_soak [ticks [seed]]   (ticks at least 1, default %d)\n",
                     kDefaultTicks);
        return 2;
    }
    std::printf("fault soak: %d ticks, seed %llu\n", ticks, static_cast<unsigned long long>(seed));
    const int code = RunSoak(ticks, seed);
    // _Exit does not flush stdio, so output is flushed here first.
    std::fflush(stdout);
    // Leaves without static destructors: nothing of the program is still
    // running, but its stand-ins were made to outlive every thread.
    std::_Exit(code);
}
