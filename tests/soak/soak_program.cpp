/*
 * Sets up the program for the soak and drives it: the constructor makes a per-process temporary
 * program directory, installs the fake platform, hands the fake grid, status bar, timer and tray
 * to the program's globals, gives it fresh database objects and short lookup waits, and builds the
 * marketplace server. StartWork starts the server, points the program at its port and runs the
 * program's own start of work on the fetched member home page; RunTick calls the refresh timer
 * handler, then WaitForLookups. RememberedOrders reads OK1 through a second connection.
 */
#include "tests/soak/soak_program.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "common/status_dictionary.h"
#include "platform/cookie_jar.h"
#include "platform/program_dir.h"
#include "platform/sqlite_db.h"
#include "signin/seller_database.h"
#include "signin/start_work.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fake_grid.h"
#include "tests/support/in_process_market.h"
#include "tracking/lookup_settings.h"
#include "tracking/order_passes.h"
#include "tracking/refresh.h"
#include "tracking/trace_queue.h"
#include "web/endpoints.h"
#include "web/fetch_page.h"

namespace fs = std::filesystem;

namespace soak {
namespace {

// The window's stand-ins live as long as the process: a lookup still
// running when the soak ends must never meet a destroyed control.
test_support::FakeGrid* const grid = new test_support::FakeGrid(kGridColumnCount);
test_support::RecordingStatusBar* const statusBar = new test_support::RecordingStatusBar;
test_support::RecordingTimer* const timer = new test_support::RecordingTimer;
test_support::RecordingTrayIcon* const tray = new test_support::RecordingTrayIcon;

}  // namespace

SoakProgram::SoakProgram(const SoakSettings& settings) : settings_(settings)
{
    // Named by process id and removed first, so nothing from an earlier process with the same id
    // remains.
    directory_ = (fs::temp_directory_path() / ("dorvan-soak-" + std::to_string(::getpid()))).string();
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    platform::SetProgramDirectory(directory_);
    platform::SetCookieStoreFile("");
    test_support::InstallFakePlatform();

    高级表格1 = grid;
    状态条1 = statusBar;
    时钟1 = timer;
    托盘图标1 = tray;
    // Fresh, unopened database objects; StartWork later checks that orderDb is open.
    orderDb = new platform::SqliteDB;
    ok1Table = new platform::SqliteTable;
    ok2Table = new platform::SqliteTable;
    refreshLookupSpacingMs = settings_.lookupSpacingMs;
    // Lookup spacing comes from the settings; a 10 ms retry wait keeps each faulty tick short.
    logisticsRetryWaitMs = 10;

    market::MarketOptions options;
    options.seed = settings_.seed;
    options.orders = settings_.orders;
    options.sellerNick = market::DefaultSellerNick();
    server_ = std::make_unique<market::MarketServer>(options);
}

SoakProgram::~SoakProgram()
{
    // Lookups get up to 120 s to finish before the server stops; the directory removal uses the
    // non-throwing overload, so the destructor does not throw from it.
    WaitForLookups(120);
    server_->Stop();
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

platform::Grid& SoakProgram::Grid()
{
    return *grid;
}

bool SoakProgram::StartWork(std::string& error)
{
    const int port = server_->Start();
    // A port of 0 or less means the server could not listen; the comma expression sets error and
    // returns false.
    if (port <= 0) return error = "the marketplace could not listen", false;
    test_support::PointProgramAtMarket(port);
    test_support::SignInCookieStore(*server_);
    const platform::Text home = platform::TextOfBytes(FetchPage(EndpointAddress(EndpointRole::MemberHome)));
    ::StartWork(home);
    if (sellerNick.empty() || orderDb == nullptr || !orderDb->IsOpen())
        return error = "the start of work did not open the seller's database", false;
    if (!WaitForLookups(600)) return error = "the lookups of the start of work did not finish", false;
    return true;
}

void SoakProgram::FaultsOn()
{
    market::FaultRule rule;
    rule.rate = settings_.faultRate;
    rule.kinds = {market::FaultKind::Reset,   market::FaultKind::Http500, market::FaultKind::Truncate,
                  market::FaultKind::Garbage, market::FaultKind::Delay,   market::FaultKind::Utf8};
    rule.delayMs = settings_.stallMs;
    server_->Faults().Set("*", rule);
}

void SoakProgram::FaultsOff()
{
    server_->Faults().Clear();
}

void SoakProgram::RunTick()
{
    // The wait's result is ignored; in the soak the watchdog's 300 s step limit ends the process
    // before this 600 s wait would run out.
    OnRefreshTimer();
    WaitForLookups(600);
}

bool SoakProgram::WaitForLookups(int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!TraceLookupsIdle()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Entering and leaving the lock waits for any thread still inside it after the lookups report
    // idle.
    if (traceLock != nullptr) {
        traceLock->Enter();
        traceLock->Leave();
    }
    return true;
}

std::vector<platform::Text> SoakProgram::RememberedOrders() const
{
    std::vector<platform::Text> ids;
    platform::SqliteDB db;
    platform::SqliteTable table;
    // A database or table that cannot be opened gives an empty list, the same as an empty OK1.
    if (!db.Open(DatabasePath()) || !table.Open(db, "OK1")) return ids;
    for (bool on = table.MoveFirst(); on && !table.AtEnd(); on = table.MoveNext())
        ids.push_back(table.Field("ID"));
    return ids;
}

platform::FilePath SoakProgram::DatabasePath() const
{
    return SellerDatabasePath(sellerNick);
}

platform::FilePath SoakProgram::DictionaryPath() const
{
    return StatusDictionaryPath();
}

}  // namespace soak
