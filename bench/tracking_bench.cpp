// The order passes under load against a demo marketplace in this process:
// the harvest of 1,500 shipped orders until every trace lookup has finished,
// against a bare libcurl client replaying the same requests; how long the
// user-interface thread goes without a timer tick while 2,000 lookups update
// a live grid view; and the pattern extraction on realistic and hostile
// replies. Runs without a display (Qt's offscreen platform).
#include <curl/curl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/grid_columns.h"
#include "common/patterns.h"
#include "common/program_values.h"
#include "common/status_dictionary.h"
#include "common/status_filter.h"
#include "common/texts.h"
#include "demo/market_server.h"
#include "demo/sessions.h"
#include "platform/cookie_jar.h"
#include "platform/messages.h"
#include "platform/program_dir.h"
#include "platform/qt/install_qt_platform.h"
#include "platform/qt/qt_grid.h"
#include "platform/regex.h"
#include "platform/registry.h"
#include "shell/ui/status_filter_strip.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_grid.h"
#include "tests/support/in_process_market.h"
#include "tracking/order_passes.h"
#include "tracking/trace_queue.h"
#include "web/endpoints.h"

namespace {

using Clock = std::chrono::steady_clock;
// The status filter's entry "派件中".
constexpr int kDeliveringEntry = 5;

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

// Reads the second field of /proc/self/statm, a count of resident pages, and scales it by the page
// size in kilobytes: with 4096-byte pages, 25,000 pages read as 100,000 KB. Unlike PeakKilobytes
// this can fall, so a before-and-after pair measures growth over one span.
long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Each order gets 1 + i % 3 parcels, so orders 0, 1 and 2 get 1, 2 and 3 parcels and 1,500 orders
// give 3,000 parcels. Each parcel has six events, the last drawn from `actions` by (i + p) % 6, so
// the final statuses vary from row to row.
market::DataSet ShippedOrders(int count)
{
    market::DataSet data;
    const std::time_t now = std::time(nullptr);
    const char* actions[] = {"CONSIGN", "SENT_SCAN", "SIGNED", "STA_INBOUND", "GOT", "TMS_FAILED"};
    for (int i = 0; i < count; ++i) {
        market::Order order;
        order.id = std::to_string(3500000000LL + i);
        order.buyer = platform::GbkFromUtf8("买家") + std::to_string(i);
        order.status = market::OrderStatus::Shipped;
        order.shipped = true;
        for (int p = 0; p < 1 + i % 3; ++p) {
            market::Parcel parcel;
            parcel.logisticsNumber = "LP" + order.id + "-" + std::to_string(p);
            // Because p stays below 3, i * 3 + p gives every parcel of the data set its own mail
            // number.
            parcel.mailNo = "YT" + std::to_string(7000000000LL + i * 3 + p);
            parcel.carrier = platform::GbkFromUtf8("圆通速递");
            for (int e = 0; e < 6; ++e)
                parcel.events.push_back({e == 5 ? actions[(i + p) % 6] : "GOT", now - (6 - e) * 7200,
                                         platform::GbkFromUtf8("【杭州市】快件已到达杭州转运中心")});
            order.parcels.push_back(parcel);
        }
        data.orders.push_back(order);
    }
    return data;
}

// Returns the first "name":"..." string in a log line, or an empty string when there is none.
// `name` goes into the regex unescaped, so callers pass plain words.
std::string JsonField(const std::string& line, const std::string& name)
{
    std::smatch match;
    std::regex pattern("\"" + name + "\":\"((?:[^\"\\\\]|\\\\.)*)\"");
    if (!std::regex_search(line, match, pattern)) return {};
    std::string raw = match[1].str(), out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            out += raw[i];
            continue;
        }
        char c = raw[++i];
        if (c == 'u' && i + 4 < raw.size()) {
            out += static_cast<char>(std::stoi(raw.substr(i + 1, 4), nullptr, 16));
            i += 4;
        } else {
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
        }
    }
    return out;
}

// The libcurl write callback accepts every byte by returning size * count, since a smaller return
// makes libcurl abort the transfer. The bodies are dropped.
size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// The same requests, one after another, each on a new handle.
void ReplayWithBareCurl(const std::vector<std::string>& lines, const std::string& cookie)
{
    // The URL is rebuilt from the logged host, path and query, and every request carries the one
    // session cookie. A fresh handle per request means the replay keeps no connection from one
    // request to the next.
    for (const auto& line : lines) {
        std::string url = "http://" + JsonField(line, "host") + JsonField(line, "path");
        std::string query = JsonField(line, "query");
        if (!query.empty()) url += "?" + query;
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_COOKIE, cookie.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
        std::string body = JsonField(line, "body");
        if (JsonField(line, "method") == "POST") {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        }
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
    }
}

// Scans the whole log on every call, so its cost grows with the number of requests served.
int CountRole(market::MarketServer& server, const std::string& role)
{
    int n = 0;
    for (const auto& line : server.Log().Lines())
        if (line.find("\"role\":\"" + role + "\"") != std::string::npos) ++n;
    return n;
}

// Polls every 5 ms. The count is cumulative over the run, so `expected` must include trace
// requests served earlier. Entering and leaving traceLock then waits for whoever holds it at that
// moment.
void WaitForTraces(market::MarketServer& server, int expected)
{
    while (CountRole(server, "trace") < expected) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    traceLock->Enter();
    traceLock->Leave();
}

// Times the harvest together with every lookup it starts and reads resident memory on both sides.
// It then replays, one request after another, every request the server has logged so far, sign-in
// included.
void BenchHarvest(market::MarketServer& server, const std::string& cookie)
{
    const long residentBefore = ResidentKilobytes();
    const auto start = Clock::now();
    HarvestShippedOrders();
    // Row 0 holds the column titles, so the data rows, one lookup each, are RowCount minus one.
    const int rows = 高级表格1->RowCount() - 1;
    WaitForTraces(server, rows);
    const double program = Seconds(Clock::now() - start);
    const long residentAfter = ResidentKilobytes();

    // The log is copied before the replay, so the requests the replay itself adds are not
    // replayed.
    const auto lines = server.Log().Lines();
    const auto replayStart = Clock::now();
    ReplayWithBareCurl(lines, cookie);
    const double bare = Seconds(Clock::now() - replayStart);

    std::printf("harvest of 1500 orders (%d rows, %zu requests) until every lookup finished:\n", rows,
                lines.size());
    std::printf("  program %.3f s, bare libcurl replay %.3f s, ratio %.3f (target <= 1.25)\n", program, bare,
                program / bare);
    std::printf(
        "  resident memory grew by %.1f MB during the harvest (target < 100 MB); process peak %.1f MB\n",
        (residentAfter - residentBefore) / 1024.0, PeakKilobytes() / 1024.0);
}

// Choosing each entry in turn on the grid as it is, timed until the view's
// first screen has been drawn.
void BenchFilterSwitch(StatusFilterStrip& strip, platform::qt::QtGrid& view)
{
    // Pending events are handled first so that no earlier layout work is counted against the first
    // entry.
    QApplication::processEvents();
    double longest = 0;
    double total = 0;
    for (int code = 0; code < kFilterEntryCount; ++code) {
        const auto start = Clock::now();
        strip.Choose(code);
        // repaint() draws the viewport at once instead of scheduling it, so each timing includes
        // the first screen drawn.
        view.viewport()->repaint();
        const double seconds = Seconds(Clock::now() - start);
        longest = std::max(longest, seconds);
        total += seconds;
    }
    // Ending on kFilterAll leaves every row shown.
    strip.Choose(kFilterAll);
    std::printf(
        "choosing a filter entry on %d rows, to the first screen drawn: mean %.1f ms, longest %.1f ms "
        "(target <= 50 ms)\n",
        view.RowCount() - 1, total * 1000 / kFilterEntryCount, longest * 1000);
}

// Rows of parcels traced long ago that no lookup of this run touches: a
// seller's grid of thousands of rows, most of them signed.
void AppendSettledRows(platform::Grid& grid, int count)
{
    // Cycling i % 6 over this list makes half the rows signed, with the rest split among in
    // transit, delivering and transit warehouse. The order numbers start at 3.5e18, far from the
    // data set's 3.5e9 range.
    const platform::Text words[] = {texts::kSigned,    texts::kSigned,     texts::kSigned,
                                    texts::kInTransit, texts::kDelivering, texts::kTransitWarehouse};
    const platform::Text event = platform::GbkFromUtf8("【杭州市】已签收，签收人：本人，感谢使用圆通速递");
    for (int i = 0; i < count; ++i) {
        const int row = grid.AppendRow();
        grid.SetCell(row, kOrderNumberColumn, std::to_string(3500000000000000000LL + i));
        grid.SetCell(row, kBuyerColumn, platform::GbkFromUtf8("买家") + std::to_string(i));
        grid.SetCell(row, kLogisticsNumberColumn, "LP" + std::to_string(90000000 + i));
        grid.SetCell(row, kWaybillColumn,
                     platform::GbkFromUtf8("圆通速递") + "YT" + std::to_string(7000000 + i));
        grid.SetCell(row, kStatusColumn, words[i % 6]);
        grid.SetCell(row, kEventTimeColumn, "2026-12-10 10:00:00");
        grid.SetCell(row, kEventTextColumn, event);
    }
}

// 2,000 lookups of the data set's parcels updating a live grid view of
// `totalRows` rows, the rest settled; with `filterCode` chosen in the
// status filter above it when it names an entry.
void BenchResponsiveness(market::MarketServer& server, int totalRows, int filterCode, int targetMs)
{
    // The grid on a live view from here on.
    QWidget window;
    // Row 0 gets each column's title and width.
    window.resize(1182, 680);
    auto* view = new platform::qt::QtGrid(kGridColumnCount, &window);
    platform::Grid& grid = *view;
    for (const GridColumnInfo& column : kGridColumns) {
        grid.SetCell(0, column.column, *column.title);
        grid.SetColumnWidth(column.column, column.width);
    }
    高级表格1 = view;
    const auto data = server.GetMarket().Snapshot();
    for (const auto& order : data.orders)
        for (const auto& parcel : order.parcels) {
            // The break leaves only the inner loop, but every later inner loop breaks at once. The
            // rows therefore stop at 2,001 in all: 2,000 lookup rows under the titles, with only
            // columns 0 and 2 filled.
            if (grid.RowCount() > 2000) break;
            int row = grid.AppendRow();
            grid.SetCell(row, 0, order.id);
            grid.SetCell(row, 2, parcel.logisticsNumber);
        }
    const int lookups = grid.RowCount() - 1;
    // For example, 10,000 total rows with 2,000 lookup rows appends 8,000 settled rows; 2,000
    // total appends none.
    AppendSettledRows(grid, totalRows - lookups);
    StatusFilterStrip* strip = nullptr;
    // The strip is built only when IsFilterEntry accepts the code. Otherwise `strip` stays null
    // and no filter switch is timed.
    if (IsFilterEntry(filterCode)) {
        strip = new StatusFilterStrip(view, &window);
        strip->setGeometry(0, 0, 1182, 30);
        strip->Choose(filterCode);
    }
    view->setGeometry(0, 30, 1182, 640);
    window.show();

    // Trace requests already served are counted so that the watcher waits for exactly this run's
    // `lookups` more.
    const int before = CountRole(server, "trace");
    platform::WaitWhileProcessing(200);  // the view's first layout and paint
    // The log is watched from a thread of its own, so that nothing but the
    // grid's own updates runs on the user-interface thread meanwhile.
    std::atomic<bool> finished{false};
    std::thread watcher([&] {
        while (CountRole(server, "trace") < before + lookups)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        traceLock->Enter();
        traceLock->Leave();
        finished = true;
    });
    // A 10 ms timer restarts the elapsed timer on each tick and keeps the longest interval.
    // Anything that holds the user-interface thread shows as a gap above 10 ms; a 60 ms stall
    // reads as roughly 60 to 70 ms.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    sinceTick.start();
    probe.start();
    const auto start = Clock::now();
    // Started as the passes start them: window messages handled after each.
    for (int row = 1; row <= lookups; ++row) {
        StartTraceThread(row);
        platform::ProcessPendingMessages();
    }
    while (!finished) platform::WaitWhileProcessing(20);
    watcher.join();
    // The extra 150 ms lets the last updates and ticks arrive before the probe stops.
    platform::WaitWhileProcessing(150);
    probe.stop();
    // A targetMs of 0 marks a comparison-only run, which prints 16 ms as the filtered run's target
    // instead.
    std::printf(
        "%d lookups updating a live grid view of %d rows%s: %.3f s, longest gap between 10 ms ticks %lld ms "
        "(%s %d ms)\n",
        lookups, totalRows,
        strip != nullptr ? (" under \"" + platform::Utf8FromGbk(FilterEntryName(filterCode)) + "\"").c_str()
                         : "",
        Seconds(Clock::now() - start), static_cast<long long>(longestGap),
        targetMs > 0 ? "target <=" : "for comparison; filtered target <=", targetMs > 0 ? targetMs : 16);
    if (strip != nullptr) BenchFilterSwitch(*strip, *view);
    // The view is a child of the stack-local `window` and is destroyed with it on return, so the
    // global is cleared first.
    高级表格1 = nullptr;
}

// Each case runs 5,000 times. The rate is bytes × rounds / seconds / 1e6: a 20,100-byte page run
// 5,000 times in 0.5 s reads as 201 MB/s. The match count is printed per reply.
void BenchPatterns()
{
    std::string trace = "jsonp43({\"mailNo\":\"YT7000000001\",\"cpName\":\"" +
                        platform::GbkFromUtf8("圆通速递") + "\",\"list\":[";
    for (int e = 0; e < 12; ++e)
        trace += "{\"action\":\"GOT\",\"time\":\"2026-12-10 10:00:00\",\"desc\":\"" +
                 platform::GbkFromUtf8("【杭州市】快件已到达杭州转运中心，正发往下一站") + "\"},";
    trace += "]})";
    std::string page =
        "<html>" + std::string(20000, ' ') +
        "<div class=\"wl-orderLP\"><em>LP0001</em></div><div class=\"wl-orderLP\"><em>LP0002</em></div>"
        "</html>";
    struct Case {
        const char* name;
        const platform::Text& pattern;
        std::string text;
    } cases[] = {{"event pattern on a 12-event trace reply", patterns::kEvent, trace},
                 {"waybill pattern on a trace reply", patterns::kWaybill, trace},
                 {"logistics-number pattern on a 20 KB detail page", patterns::kLogisticsNumber, page}};
    for (const auto& c : cases) {
        const int rounds = 5000;
        const auto start = Clock::now();
        size_t matches = 0;
        for (int i = 0; i < rounds; ++i) matches += platform::AllMatches(c.pattern, c.text).size();
        const double seconds = Seconds(Clock::now() - start);
        std::printf("%-50s %8.2f us per reply, %7.1f MB/s (%zu matches)\n", c.name, seconds / rounds * 1e6,
                    c.text.size() * rounds / seconds / 1e6, matches / rounds);
    }
    std::string hostile;
    while (hostile.size() < 1000000) hostile += "\"action\":\"A\",\"time\":\"t\",";
    const auto start = Clock::now();
    size_t found = platform::AllMatches(patterns::kEvent, hostile).size();
    std::printf("hostile 1 MB reply (many \"action\", no \"desc\"): %.3f ms, %zu matches\n",
                Seconds(Clock::now() - start) * 1000, found);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::qt::InstallQtPlatform();

    const std::string directory = "/tmp/dorvan-tracking-bench-" + std::to_string(getpid());
    std::system(("mkdir -p " + directory).c_str());
    platform::SetProgramDirectory(directory);
    platform::SetCookieStoreFile("");
    SeedStatusDictionary();
    // The filter keeps its choice beside the bench's other files.
    platform::SetRegistryFiles(directory + "/hkcu.ini", directory + "/hklm.ini");

    market::MarketOptions options;
    // No orders are generated; ShippedOrders(1500) replaces the data once the server has started.
    options.orders = 0;
    options.sellerNick = market::DefaultSellerNick();
    market::MarketServer server(options);
    const int port = server.Start();
    server.GetMarket().ReplaceData(ShippedOrders(1500));
    test_support::PointProgramAtMarket(port);
    const auto session = test_support::SignInCookieStore(server);

    // Fake controls stand in until BenchResponsiveness puts a live view in 高级表格1. traceLock must
    // exist before any lookup starts, because WaitForTraces enters it.
    test_support::FakeGrid grid(kGridColumnCount);
    test_support::RecordingStatusBar statusBar;
    test_support::RecordingTimer timer;
    高级表格1 = &grid;
    状态条1 = &statusBar;
    时钟1 = &timer;
    traceLock = new platform::Lock();

    BenchHarvest(server, market::CookieHeaderOf(session));
    // Three runs: 2,000 rows against a 50 ms target, 10,000 rows for comparison only, and 10,000
    // rows under the delivering entry against 16 ms.
    BenchResponsiveness(server, 2000, -1, 50);
    BenchResponsiveness(server, 10000, -1, 0);
    BenchResponsiveness(server, 10000, kDeliveringEntry, 16);
    BenchPatterns();

    server.Stop();
    std::system(("rm -rf " + directory).c_str());
    platform::EndProgram(0);
}
