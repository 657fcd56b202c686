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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "common/program_values.h"
#include "market_server.h"
#include "platform/cookie_jar.h"
#include "platform/grid_store.h"
#include "platform/messages.h"
#include "platform/program_dir.h"
#include "platform/qt/drawing_board.h"
#include "platform/qt/drawing_board_control.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/message_loop.h"
#include "platform/qt/status_bar.h"
#include "platform/qt/timer.h"
#include "platform/qt/tray_icon.h"
#include "platform/qt/window_controls.h"
#include "sessions.h"
#include "signin/start_work.h"
#include "web/endpoints.h"
#include "web/fetch_page.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kOrders = 1500;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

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
    QWidget window;
    platform::GridStore grid{7};
    QTableView* gridView = platform::qt::CreateGridView(grid, &window);
    platform::qt::StatusBar statusBar{&window};
    platform::qt::Timer timer{&window};
    platform::qt::TrayIcon trayIcon{&window};
    platform::qt::DrawingBoard* board = new platform::qt::DrawingBoard(32, 32, &window);
    QLabel* picture = new QLabel(&window);
    QLabel* label1 = new QLabel(&window);
    QLabel* label3 = new QLabel(&window);
    QLineEdit* editBox = new QLineEdit(&window);
    QPushButton* searchButton = new QPushButton(&window);
    platform::qt::WindowControl windowControl{&window};
    platform::qt::WidgetControl gridControl{gridView};
    platform::qt::PictureBoxControl pictureControl{picture};
    platform::qt::LabelControl label1Control{label1};
    platform::qt::LabelControl label3Control{label3};
    platform::qt::EditBoxControl editBoxControl{editBox};
    platform::qt::WidgetControl searchButtonControl{searchButton};
    platform::qt::DrawingBoardControl boardControl{board};

    Controls()
    {
        window.resize(1200, 752);
        gridView->setGeometry(10, 78, 1182, 640);
        board->hide();
        window.show();
        高级表格1 = &grid;
        状态条1 = &statusBar;
        时钟1 = &timer;
        托盘图标1 = &trayIcon;
        MainWindowControl = &windowControl;
        高级表格1View = &gridControl;
        图片框1 = &pictureControl;
        标签1 = &label1Control;
        标签3 = &label3Control;
        编辑框1 = &editBoxControl;
        超级按钮3 = &searchButtonControl;
        画板1 = &boardControl;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::qt::InstallQtMessageLoop();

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
    const std::string base = "market.localhost:" + std::to_string(port);
    setenv("DORVAN_MARKETPLACE", ("http://" + base).c_str(), 1);
    ReloadMarketplaceSetting();

    // Signed in as the browser pane would be: the session's cookies in the
    // shared store, the member home page loaded.
    const auto session = server.GetMarket().SignIn();
    for (const auto& value : market::SetCookieValues(session, "market.localhost"))
        platform::InternetSetCookie("http://i." + base + "/", "", value);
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
    const int rows = controls.grid.RowCount() - 1;
    const int tracedAtHarvestEnd = CountRole(server, "trace");
    const size_t requests = server.Log().Count() - requestsBefore;

    while (CountRole(server, "trace") < rows) platform::WaitWhileProcessing(20);
    if (traceLock != nullptr) {
        traceLock->Enter();
        traceLock->Leave();
    }
    const double traced = Seconds(Clock::now() - start);

    std::printf("start of work, demo data set of %d orders (%d grid rows, %zu requests up to the harvest's end):\n",
                kOrders, rows, requests);
    std::printf("  end of sign-in to the harvest's end: %.3f s (%.2f ms per row); %d of %d lookups done by then\n",
                harvest, harvest * 1000 / (rows > 0 ? rows : 1), tracedAtHarvestEnd, rows);
    std::printf("  until every trace lookup has finished: %.3f s\n", traced);
    std::printf("  peak memory (ru_maxrss): %.1f MB\n", PeakKilobytes() / 1024.0);

    server.Stop();
    std::filesystem::remove_all(directory);
    platform::EndProgram(0);
}
