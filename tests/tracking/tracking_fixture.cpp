/*
 * Sets up and tears down each tracking test. It makes a fresh temporary program directory named
 * after the process id and the test name. It shortens the program-wide waits, saving the former
 * values in limits_ so they can be put back afterwards. It also points the program's global
 * control pointers at a fake grid, status bar, timer and tray icon. Tests build orders with
 * ShippedOrder or AwaitingOrder, hand them to the in-process market through StartWithOrders, and
 * inspect results through Column, IdsOf and Calls; Calls reads the market server's log lines.
 * TearDown first waits for background trace lookups to go quiet, then closes the seller tables
 * before the market fixture and the folder go away.
 */
#include "tracking_fixture.h"
#include "common/grid_columns.h"

#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <mutex>
#include <regex>
#include <thread>

#include "common/program_values.h"
#include "common/status_dictionary.h"
#include "platform/cookie_jar.h"
#include "platform/program_dir.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/in_process_market.h"
#include "tracking/lookup_settings.h"
#include "tracking/order_passes.h"
#include "tracking/order_tables.h"
#include "tracking/refresh.h"
#include "tracking/sold_orders_query.h"
#include "tracking/tick_report.h"
#include "tracking/trace_queue.h"

namespace fs = std::filesystem;

namespace tracking_test {
namespace {

// Grids stay alive until the test program ends: a lookup thread that a test
// could not wait for must never meet a destroyed grid.
std::deque<test_support::FakeGrid> grids;

// Pulls the string value of a "name":"value" pair out of one log line, counting backslash escapes
// such as \" as part of the value; escapes come back as written, not unescaped. A missing field,
// or one whose value is not a quoted string, yields an empty string, so Calls never matches such a
// line against a non-empty role.
std::string Field(const std::string& line, const std::string& name)
{
    std::smatch match;
    std::regex pattern("\"" + name + "\":\"((?:[^\"\\\\]|\\\\.)*)\"");
    return std::regex_search(line, match, pattern) ? match[1].str() : std::string();
}

}  // namespace

void TrackingFixture::SetUp()
{
    directory_ =
        (fs::temp_directory_path() / ("dorvan-tracking-" + std::to_string(getpid()) + "-" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name()))
            .string();
    // A folder left behind by an earlier run with the same process id and test name is cleared
    // before use.
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    // All four limits are saved before ShortenWaits changes two of them, so TearDown restores
    // every one, including the two a test may set itself after SetUp.
    limits_ = {logisticsRetryCount, logisticsRetryWaitMs, refreshLookupSpacingMs, maxOrderPages};
    ShortenWaits();
    platform::SetProgramDirectory(directory_);
    platform::SetCookieStoreFile("");
    SeedStatusDictionary();

    // emplace_back on a deque never moves existing elements, so grids handed to earlier tests keep
    // valid addresses while this one is added.
    grid_ = &grids.emplace_back(kGridColumnCount);
    高级表格1 = grid_;
    状态条1 = &statusBar_;
    时钟1 = &timer_;
    托盘图标1 = &tray_;
    sellerNick = "seller";
    // The lock is created once and reused by every later test; WaitForLookupsToSettle enters it,
    // so it has to exist before any teardown.
    if (traceLock == nullptr) traceLock = new platform::Lock();
    harvestPending = false;
    StartTickReportsAfresh();
    desktop_ = &test_support::InstallFakePlatform();
}

void TrackingFixture::ShortenWaits()
{
    logisticsRetryWaitMs = 10;
    refreshLookupSpacingMs = 1;
}

void TrackingFixture::TearDown()
{
    // Lookups are waited for first, so they settle before the tables they may write to are closed
    // and before the shortened waits are put back.
    WaitForLookupsToSettle();
    if (ok1Table) ok1Table->Close();
    if (ok2Table) ok2Table->Close();
    if (orderDb) orderDb->Close();
    状态条1 = nullptr;
    时钟1 = nullptr;
    托盘图标1 = nullptr;
    logisticsRetryCount = limits_.logisticsRetryCount;
    logisticsRetryWaitMs = limits_.logisticsRetryWaitMs;
    refreshLookupSpacingMs = limits_.refreshLookupSpacingMs;
    maxOrderPages = limits_.maxOrderPages;
    MarketFixture::TearDown();
    platform::SetProgramDirectory("");
    fs::remove_all(directory_);
}

std::string TrackingFixture::NumberOf(const std::string& orderId, int parcel)
{
    // For example, NumberOf("1001", 2) gives "LP1001-2".
    return "LP" + orderId + "-" + std::to_string(parcel);
}

market::Order TrackingFixture::ShippedOrder(const std::string& id, const std::string& buyer,
                                            std::vector<ParcelPlan> parcels)
{
    market::Order order;
    order.id = id;
    order.buyer = buyer;
    order.itemTitle = "item";
    order.status = market::OrderStatus::Shipped;
    order.shipped = true;
    const std::time_t now = std::time(nullptr);
    // Parcels are numbered from 1, so the first parcel of order "7" gets logistics number "LP7-1",
    // mail number "YT71" and carrier "Carrier1".
    for (size_t i = 0; i < parcels.size(); ++i) {
        market::Parcel parcel;
        parcel.logisticsNumber = NumberOf(id, static_cast<int>(i) + 1);
        parcel.mailNo = "YT" + id + std::to_string(i + 1);
        parcel.carrier = "Carrier" + std::to_string(i + 1);
        const ParcelPlan& plan = parcels[i];
        // Events are one minute apart and the last one falls exactly ageSeconds ago: with events =
        // 2 and ageSeconds = 3600, a "GOT" event sits at now - 3660 and the lastAction event at
        // now - 3600. With events = 0, the parcel gets no events.
        for (int e = 0; e < plan.events; ++e) {
            bool last = e == plan.events - 1;
            parcel.events.push_back({last ? plan.lastAction : "GOT",
                                     now - plan.ageSeconds - (plan.events - 1 - e) * 60,
                                     "event " + std::to_string(e + 1)});
        }
        order.parcels.push_back(parcel);
    }
    return order;
}

market::Order TrackingFixture::AwaitingOrder(const std::string& id, const std::string& buyer, int parcels)
{
    // Default ParcelPlans supply the parcel numbers, mail numbers and carriers; their events are
    // then cleared and replaced by two upcoming steps per parcel.
    market::Order order = ShippedOrder(id, buyer, std::vector<ParcelPlan>(static_cast<size_t>(parcels)));
    order.status = market::OrderStatus::Awaiting;
    order.shipped = false;
    for (auto& parcel : order.parcels) {
        parcel.events.clear();
        parcel.upcoming.push_back({"CONSIGN", "shipped"});
        parcel.upcoming.push_back({"SENT_SCAN", "on the way to you"});
    }
    return order;
}

void TrackingFixture::StartWithOrders(std::vector<market::Order> orders, market::MarketOptions options)
{
    StartMarket(std::move(options));
    market::DataSet data;
    data.orders = std::move(orders);
    TheMarket().ReplaceData(std::move(data));
    test_support::SignInCookieStore(Server());
}

void TrackingFixture::OpenSellerDatabase()
{
    // The database objects are created only on the first call and reused across tests; TearDown
    // closes them but never deletes them.
    if (orderDb == nullptr) orderDb = new platform::SqliteDB;
    if (ok1Table == nullptr) ok1Table = new platform::SqliteTable;
    if (ok2Table == nullptr) ok2Table = new platform::SqliteTable;
    ASSERT_TRUE(orderDb->Open(directory_ + "/seller.DB"));
    orderDb->Execute(CreateOrderTableStatement("OK1"));
    orderDb->Execute(CreateOrderTableStatement("OK2"));
    ASSERT_TRUE(ok1Table->Open(*orderDb, "OK1"));
    ASSERT_TRUE(ok2Table->Open(*orderDb, "OK2"));
}

std::vector<std::string> TrackingFixture::IdsOf(platform::SqliteTable& table)
{
    std::vector<std::string> ids;
    // Walks from the first row until a move fails or AtEnd holds; an empty table gives an empty
    // list.
    for (bool on = table.MoveFirst(); on && !table.AtEnd(); on = table.MoveNext())
        ids.push_back(table.Field("ID"));
    return ids;
}

bool TrackingFixture::WaitFor(const std::function<bool()>& done, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last check after the deadline, so a condition that became true during the final sleep
    // still counts as met.
    return done();
}

void TrackingFixture::WaitForLookupsToSettle()
{
    // The result is ignored: after WaitFor's 60 s default the teardown goes on regardless.
    WaitFor([] { return TraceLookupsIdle(); });
    // Without a started market there is no server log to watch.
    if (Port() <= 0) return;
    // seen starts at the largest size_t, so the first round never counts as quiet. The wait ends
    // only after five 100 ms rounds in a row with an unchanged number of trace calls, which takes
    // at least 600 ms in all.
    size_t seen = static_cast<size_t>(-1);
    for (int quietRounds = 0; quietRounds < 5;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        size_t now = Calls("trace").size();
        quietRounds = now == seen ? quietRounds + 1 : 0;
        seen = now;
    }
    // Entering and then leaving the trace lock blocks until any lookup still holding it lets go.
    traceLock->Enter();
    traceLock->Leave();
}

std::vector<LoggedCall> TrackingFixture::Calls(const std::string& role)
{
    std::vector<LoggedCall> calls;
    for (const auto& line : Server().Log().Lines()) {
        if (Field(line, "role") != role) continue;
        // The log's "time" field fills LoggedCall::arrived.
        calls.push_back({role, Field(line, "path"), Field(line, "query"), Field(line, "body"),
                         Field(line, "time"), Field(line, "finished")});
    }
    return calls;
}

std::vector<std::string> TrackingFixture::Column(int column)
{
    std::vector<std::string> cells;
    // Row 0 is left out, so the first cell returned comes from row 1.
    for (int r = 1; r < grid_->RowCount(); ++r) cells.push_back(grid_->Cell(r, column));
    return cells;
}

}  // namespace tracking_test
