// The start of work for the demo data set of 1,500 orders: the time from the
// end of sign-in (the member home page's HTML in hand) until the harvest has
// ended, that is StartWork from its call to its return: identity, seller
// centre and avatar, the icon composed on the drawing board, the seller's
// database, the dictionary, the awaiting-orders watch and the shipped-order
// harvest with its expansion into one row per parcel, on real Qt controls
// with a live grid view. Then the time until every trace lookup the harvest
// started has finished. The marketplace runs in this process; Qt runs on its
// offscreen platform, so no display is needed.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "demo/market_server.h"
#include "platform/cookie_jar.h"
#include "platform/messages.h"
#include "platform/program_dir.h"
#include "platform/qt/install_qt_platform.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_drawing_board.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/qt/super_btn.h"
#include "signin/start_work.h"
#include "tests/support/in_process_market.h"
#include "web/endpoints.h"
#include "web/fetch_page.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kOrders = 1500;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int CountRole(market::MarketServer& server, const std::string& role)
{
    int count = 0;
    for (const auto& line : server.Log().Lines())
        if (line.find("\"role\":\"" + role + "\"") != std::string::npos) ++count;
    return count;
}

// The window's controls, as the main window hands them to the program.
struct Controls {
    platform::qt::QtFormWindow window;
    platform::qt::QtGrid* grid = new platform::qt::QtGrid(kGridColumnCount, &window);
    platform::qt::QtStatusBar* statusBar = new platform::qt::QtStatusBar(&window);
    platform::qt::QtTimer timer{&window};
    platform::qt::QtTrayIcon trayIcon{&window};
    platform::qt::QtDrawingBoard* board = new platform::qt::QtDrawingBoard(32, 32, &window);
    platform::qt::QtPictureBox* picture = new platform::qt::QtPictureBox(&window);
    platform::qt::QtLabel* label1 = new platform::qt::QtLabel(&window);
    platform::qt::QtLabel* label3 = new platform::qt::QtLabel(&window);
    platform::qt::QtEditBox* editBox = new platform::qt::QtEditBox(&window);
    platform::qt::SuperBtn* searchButton = new platform::qt::SuperBtn(QString(), &window);

    Controls()
    {
        window.resize(1200, 752);
        grid->setGeometry(10, 78, 1182, 640);
        board->hide();
        window.show();
        mainWindow = &window;
        高级表格1 = grid;
        状态条1 = statusBar;
        时钟1 = &timer;
        托盘图标1 = &trayIcon;
        图片框1 = picture;
        标签1 = label1;
        标签3 = label3;
        编辑框1 = editBox;
        超级按钮3 = searchButton;
        画板1 = board;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::qt::InstallQtPlatform();

    const std::filesystem::path directory = "/tmp/dorvan-start-work-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(directory);
    platform::SetProgramDirectory(directory.string());
    platform::SetCookieStoreFile("");

    // The demo data set: what dorvan-market --orders 1500 serves.
    market::MarketOptions options;
    options.orders = kOrders;
    options.sellerNick = market::DefaultSellerNick();
    market::MarketServer server(options);
    const int port = server.Start();
    if (port < 0) {
        std::fprintf(stderr, "start_work_bench: the marketplace cannot listen\n");
        return 1;
    }
    test_support::PointProgramAtMarket(port);

    // Signed in as the browser pane would be: the session's cookies in the
    // shared store, the member home page loaded.
    test_support::SignInCookieStore(server);
    const platform::Text html = platform::TextOfBytes(FetchPage(EndpointAddress(EndpointRole::MemberHome)));

    ok1Table = new platform::SqliteTable;
    ok2Table = new platform::SqliteTable;
    orderDb = new platform::SqliteDB;
    Controls controls;
    platform::WaitWhileProcessing(100);

    const size_t requestsBefore = server.Log().Count();
    const auto start = Clock::now();
    StartWork(html);
    const double harvest = Seconds(Clock::now() - start);
    const int rows = controls.grid->RowCount() - 1;
    const int tracedAtHarvestEnd = CountRole(server, "trace");
    const size_t requests = server.Log().Count() - requestsBefore;

    while (CountRole(server, "trace") < rows) platform::WaitWhileProcessing(20);
    if (traceLock != nullptr) {
        traceLock->Enter();
        traceLock->Leave();
    }
    const double traced = Seconds(Clock::now() - start);

    std::printf(
        "start of work, demo data set of %d orders (%d grid rows, %zu requests up to the harvest's end):\n",
        kOrders, rows, requests);
    std::printf(
        "  end of sign-in to the harvest's end: %.3f s (%.2f ms per row); %d of %d lookups done by then\n",
        harvest, harvest * 1000 / (rows > 0 ? rows : 1), tracedAtHarvestEnd, rows);
    std::printf("  until every trace lookup has finished: %.3f s\n", traced);
    std::printf("  peak memory (ru_maxrss): %.1f MB\n", PeakKilobytes() / 1024.0);

    server.Stop();
    std::filesystem::remove_all(directory);
    platform::EndProgram(0);
}
