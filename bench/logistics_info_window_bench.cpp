// The logistics detail window "物流信息" on five trace replies, opened as the
// context menu's "查看快递信息" opens it: the window requests the trace of the
// grid's current row from a small HTTP server on 127.0.0.1, builds its text
// and is shown modally. Prints, per reply, the median of the runs (10 unless
// DORVAN_BENCH_RUNS says otherwise) of
//   - reply → first screen: from the moment the server hands its reply out
//     (its transfer over the loopback is counted in) until the window has
//     painted its first screen with the text box in it and flushed it;
//   - command → first screen: from "查看快递信息" on;
//   - the whole text: building the whole text from the reply and decoding
//     it for the screen (a short text's before its first screen, a long
//     text's after it, while the box fills).
// A reply whose runs have taken a minute in all gets no further runs; the
// number of runs made is printed. Needs a display (xvfb-run).
#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "actions/logistics_info_text.h"
#include "actions/ui/logistics_info_window.h"
#include "common/grid_columns.h"
#include "common/program_values.h"
#include "platform/qt/install_qt_platform.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_grid.h"
#include "tests/support/loopback_http_server.h"
#include "web/endpoints.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::GbkFromUtf8;

constexpr size_t kMegabyte = 1024 * 1024;
// The largest reply the request layer hands on (platform::replyByteLimit).
constexpr size_t kLargestReply = 16 * kMegabyte;
constexpr auto kBudgetPerReply = std::chrono::seconds(60);

std::string Repeated(const std::string& piece, size_t size)
{
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size) text += piece;
    text.resize(size);
    return text;
}

std::string OrdinaryEvent(int i)
{
    return GbkFromUtf8(R"({"action":"TRANSPORT","time":"2024-05-01 )" + std::to_string(10 + i % 14) +
                       R"(:00:00","desc":"快件已到达【杭州转运中心】，正在发往下一站，第 )" +
                       std::to_string(i) + R"( 站"},)");
}

// Events of ordinary length until `size` bytes.
std::string EventsOf(size_t size)
{
    std::string events;
    for (int i = 0; events.size() < size; ++i) events += OrdinaryEvent(i);
    return events;
}

struct Reply {
    const char* what;
    std::string bytes;  // as sent, code page 936
};

std::vector<Reply> Replies()
{
    const std::string head =
        GbkFromUtf8(R"(jsonp43({"success":true,"traces":[{"mailNo":"YT1","cpName":"圆通速递",)");
    const std::string lastEventHead = GbkFromUtf8(R"({"action":"GOT","time":"2024-05-01 08:00:00","desc":")");
    std::vector<Reply> replies;
    std::string twelveEvents;
    for (int i = 0; i < 12; ++i) twelveEvents += OrdinaryEvent(i);
    replies.push_back({"an ordinary reply (1 waybill, 12 events)", head + twelveEvents + "]})"});
    replies.push_back(
        {"1 MB single line (one description)", head + lastEventHead + Repeated("x", kMegabyte) + "\"}]})"});
    replies.push_back({"1 MB of events (1 waybill)", head + EventsOf(kMegabyte) + "]})"});
    {
        // 20000 waybills, each repeating 20000 events: the text stops
        // growing at its bound.
        std::string many = Repeated(R"("mailNo":"","cpName":"")", kMegabyte / 2) +
                           Repeated(R"("action":"","time":"","desc":"")", kMegabyte / 2);
        replies.push_back({"many waybills x many events (1 MB)", many});
    }
    {
        // At the request size bound: 8 MB of events, then one description
        // that fills the rest.
        std::string bound = head + EventsOf(kLargestReply / 2) + lastEventHead;
        const std::string tail = "\"}]})";
        bound += Repeated("y", kLargestReply - bound.size() - tail.size()) + tail;
        replies.push_back({"at the request size bound (16 MB)", bound});
    }
    return replies;
}

// Notes when the detail window has drawn its first screen: the paint of the
// window's native window (its expose or update request) has come back, and
// the text box was painted inside it. The window is then closed.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    void Arm()
    {
        boxPainted_ = false;
        drawn_.reset();
    }
    std::optional<Clock::time_point> Drawn() const { return drawn_; }

    bool notify(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint && !drawn_) {
            auto* widget = qobject_cast<QWidget*>(receiver);
            auto* detail = widget != nullptr ? qobject_cast<LogisticsInfoWindow*>(widget->window()) : nullptr;
            auto* box = detail != nullptr ? detail->findChild<QWidget*>(QStringLiteral("编辑框1")) : nullptr;
            if (box != nullptr && (widget == box || box->isAncestorOf(widget))) boxPainted_ = true;
        }
        const bool handled = QApplication::notify(receiver, event);
        if ((type == QEvent::Expose || type == QEvent::UpdateRequest) && boxPainted_ && !drawn_) {
            auto* detail = qobject_cast<LogisticsInfoWindow*>(activeModalWidget());
            if (detail != nullptr && receiver == detail->windowHandle()) {
                drawn_ = Clock::now();
                detail->reject();
            }
        }
        return handled;
    }

private:
    bool boxPainted_ = false;
    std::optional<Clock::time_point> drawn_;
};

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    TimingApplication application(argc, argv);
    platform::qt::InstallQtPlatform();
    const char* runsSetting = std::getenv("DORVAN_BENCH_RUNS");
    const int runs = runsSetting != nullptr && std::atoi(runsSetting) > 0 ? std::atoi(runsSetting) : 10;

    test_support::FakeGrid grid;
    test_support::RecordingStatusBar statusBar;
    高级表格1 = &grid;
    状态条1 = &statusBar;
    const int row = grid.AppendRow();
    grid.SetCell(row, 0, "1001");
    grid.SetCell(row, 2, "LP001");
    grid.SetCurrentCell(row, 0);

    std::string reply;
    std::atomic<Clock::rep> replySent{0};
    test_support::LoopbackHttpServer server([&](const test_support::HttpRequestRecord&) {
        test_support::ServedReply answer;
        answer.headers = {{"Content-Type", "text/javascript; charset=GBK"}};
        answer.body = reply;
        replySent = Clock::now().time_since_epoch().count();
        return answer;
    });
    setenv("DORVAN_MARKETPLACE", ("http://market.localhost:" + std::to_string(server.Port())).c_str(), 1);
    ReloadMarketplaceSetting();

    std::printf("%-42s %5s %22s %24s %16s\n", "reply", "runs", "reply -> first screen",
                "command -> first screen", "whole text");
    for (const Reply& r : Replies()) {
        reply = r.bytes;
        std::vector<double> fromReply, fromCommand, textOnly;
        const Clock::time_point started = Clock::now();
        for (int run = 0; run < runs && Clock::now() - started < kBudgetPerReply; ++run) {
            application.Arm();
            replySent = 0;
            const Clock::time_point command = Clock::now();
            // The window runs modally until it has drawn its first screen
            // and closed itself.
            QTimer::singleShot(0, [] {
                ShowLogisticsInfo();
                QApplication::exit(0);
            });
            QApplication::exec();
            const Clock::time_point sent{Clock::duration(replySent.load())};
            fromReply.push_back(Milliseconds(*application.Drawn() - sent));
            fromCommand.push_back(Milliseconds(*application.Drawn() - command));
            const Clock::time_point textStart = Clock::now();
            const QString text = platform::qt::QStringFromGbk(LogisticsInfoText(reply, "1001"));
            textOnly.push_back(Milliseconds(Clock::now() - textStart));
            std::fprintf(stderr, "%s: run %d: %.1f ms, %lld characters\n", r.what, run + 1, fromReply.back(),
                         static_cast<long long>(text.size()));
        }
        std::printf("%-42s %5zu %19.1f ms %21.1f ms %13.1f ms\n", r.what, fromReply.size(), Median(fromReply),
                    Median(fromCommand), Median(textOnly));
        std::fflush(stdout);
    }
    高级表格1 = nullptr;
    状态条1 = nullptr;
    return 0;
}
