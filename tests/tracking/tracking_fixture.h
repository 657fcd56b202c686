#pragma once
// Runs the order passes and trace lookups against a demo marketplace in this
// process, with a grid, a status bar, a refresh timer, a tray icon and a
// seller database of their own, and the program directory in a temporary
// folder (where the status dictionary is seeded).
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demo/market_types.h"
#include "platform/sqlite_db.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fake_grid.h"
#include "tests/support/market_fixture.h"

namespace tracking_test {

struct ParcelPlan {
    std::string lastAction = "CONSIGN";
    long ageSeconds = 3600;  // how long ago its latest event happened
    int events = 2;          // events revealed (the last one with lastAction)
};

struct LoggedCall {
    std::string role, path, query, body, arrived, finished;
};

// Every test waits 10 ms between the asks for an order's logistics numbers
// and 1 ms between the refresh's lookups; a test that wants another number
// of asks (logisticsRetryCount) or a page bound (maxOrderPages) sets it after
// SetUp. All four come back after the test.
class TrackingFixture : public test_support::MarketFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the market with exactly these orders, newest first, and signs
    // the program's cookie store in.
    void StartWithOrders(std::vector<market::Order> orders, market::MarketOptions options = DefaultOptions());
    static market::Order ShippedOrder(const std::string& id, const std::string& buyer,
                                      std::vector<ParcelPlan> parcels);
    static market::Order AwaitingOrder(const std::string& id, const std::string& buyer, int parcels);
    static std::string NumberOf(const std::string& orderId, int parcel);

    // Opens the seller database with tables OK1 and OK2 in the temporary folder.
    void OpenSellerDatabase();
    std::vector<std::string> IdsOf(platform::SqliteTable& table);

    // Polls until `done` holds or the deadline passes; true when it held.
    static bool WaitFor(const std::function<bool()>& done, int seconds = 60);
    // Waits until every started lookup has finished (the trace requests have
    // stopped coming and the lock is free).
    void WaitForLookupsToSettle();

    std::vector<LoggedCall> Calls(const std::string& role);
    std::vector<std::string> Column(int column);

    platform::Grid& Grid() { return *grid_; }
    test_support::FakeGrid& GridWithView() { return *grid_; }
    test_support::RecordingStatusBar statusBar_;
    test_support::RecordingTimer timer_;
    test_support::RecordingTrayIcon tray_;
    test_support::FakeDesktop* desktop_ = nullptr;

private:
    // The program's own waits (2 s between the asks, 0.5 s between the
    // lookups) would only make the tests slow.
    static void ShortenWaits();

    // The program-wide limits a test may shorten, put back after each test.
    struct Limits {
        int logisticsRetryCount, logisticsRetryWaitMs, refreshLookupSpacingMs, maxOrderPages;
    };
    Limits limits_{};
    test_support::FakeGrid* grid_ = nullptr;
    std::string directory_;
};

}  // namespace tracking_test
