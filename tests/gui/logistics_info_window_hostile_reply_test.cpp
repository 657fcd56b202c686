// The logistics detail window "物流信息" opened, as the context menu opens it,
// on trace replies of about a megabyte made to hurt: the window opens and
// closes again, and what it shows is the text the routine built, bounded,
// with its closing sentence.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../support/loopback_http_server.h"
#include "actions/ui/logistics_info_window.h"
#include "common/program_values.h"
#include "main_window_sandbox.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"
#include "shell/ui/main_window.h"
#include "web/endpoints.h"

namespace {

using platform::GbkFromUtf8;
using platform::Text;
using testing_support::HttpReply;
using testing_support::HttpRequestRecord;
using testing_support::LoopbackHttpServer;

constexpr size_t kMegabyte = 1024 * 1024;

// `piece` repeated until the text reaches a megabyte.
std::string AMegabyteOf(const std::string& piece)
{
    std::string text;
    text.reserve(kMegabyte + piece.size());
    while (text.size() < kMegabyte) text += piece;
    return text;
}

struct HostileReply {
    const char* what;
    std::string reply;  // bytes as sent, code page 936
};

std::vector<HostileReply> HostileReplies()
{
    const std::string waybillStart = R"("mailNo":"YT1","cpName":"圆通速递",)";
    return {
        {"a megabyte of waybills that never finish", AMegabyteOf(R"("mailNo":")")},
        // Every block repeats every event: unbounded, 20000 blocks of 20000
        // lines each.
        {"thousands of waybills meeting thousands of events",
         AMegabyteOf(R"("mailNo":"","cpName":"")").substr(0, kMegabyte / 2) +
             AMegabyteOf(R"("action":"","time":"","desc":"")").substr(0, kMegabyte / 2)},
        {"one event whose description runs a megabyte without a line end",
         GbkFromUtf8(waybillStart + R"("action":"GOT","time":"2024-05-01","desc":")") + AMegabyteOf("x") +
             "\"}"},
        {"a megabyte of stray lead bytes in a waybill",
         GbkFromUtf8(R"("mailNo":")") + AMegabyteOf("\x81") + GbkFromUtf8(R"(","cpName":")") + "\xFE\""},
        {"a megabyte of line ends in an event",
         GbkFromUtf8(waybillStart + R"("action":"GOT","time":"2024-05-01","desc":")") + AMegabyteOf("\r\n") +
             "\"}"},
    };
}

// A main window with one order row current, and the trace service of its
// marketplace served on 127.0.0.1 by this test; the window is built first,
// so that its browser pane keeps a marketplace where nothing answers.
class LogisticsInfoWindowOnHostileReply : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.Enter("hostile_trace_reply"));
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);
        const int row = gui_test::AppendOrderRow(
            {"1001", "买家甲", "LP001", "圆通速递 YT1", "已发货", "2024-05-01 08:00:00", "已揽收"});
        高级表格1->SetVisible(true);
        高级表格1->SetCurrentCell(row, 0);
        ASSERT_GT(server_.Port(), 0);
        setenv("DORVAN_MARKETPLACE", ("http://market.localhost:" + std::to_string(server_.Port())).c_str(),
               1);
        ReloadMarketplaceSetting();
    }

    void TearDown() override
    {
        window_.reset();
        sandbox_.Leave();
    }

    void SetReply(const std::string& bytes)
    {
        std::lock_guard<std::mutex> hold(replyMutex_);
        reply_ = bytes;
    }

    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
    std::mutex replyMutex_;
    std::string reply_;
    LoopbackHttpServer server_{[this](const HttpRequestRecord& request) {
        HttpReply reply;
        if (request.target.rfind("/call/query_trace.do", 0) != 0) {
            reply.status = 404;
            return reply;
        }
        std::lock_guard<std::mutex> hold(replyMutex_);
        reply.headers = {{"Content-Type", "text/javascript; charset=GBK"}};
        reply.body = reply_;
        return reply;
    }};
};

TEST_F(LogisticsInfoWindowOnHostileReply, OpensShowsItsBoundedTextAndClosesAgain)
{
    for (const HostileReply& c : HostileReplies()) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.reply.size(), kMegabyte);
        SetReply(c.reply);
        const size_t asked = server_.RequestsTo("/call/query_trace.do").size();
        bool opened = false;
        Text built;
        QString shown;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* window = qobject_cast<LogisticsInfoWindow*>(QApplication::activeModalWidget());
            if (window == nullptr || !window->isVisible() || opened) return;
            opened = true;
            built = window->TraceText();
            shown = window->编辑框1()->toPlainText();
            QTest::mouseClick(window->按钮2(), Qt::LeftButton);
        });
        driver.start(10);

        ShowLogisticsInfo();  // "查看快递信息": returns when the window is closed
        driver.stop();

        ASSERT_TRUE(opened);
        EXPECT_EQ(server_.RequestsTo("/call/query_trace.do").size(), asked + 1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // A few megabytes at most, whatever the reply multiplies into.
        EXPECT_LT(built.size(), 16 * kMegabyte);
        const std::string closing = GbkFromUtf8("以上是所有运送信息。");
        ASSERT_GE(built.size(), closing.size());
        EXPECT_EQ(built.substr(built.size() - closing.size()), closing);
        QString expected = platform::qt::QStringFromGbk(built);
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_TRUE(shown == expected) << "the box does not show the text built (" << shown.size()
                                       << " characters shown, " << expected.size() << " built)";
    }
}

}  // namespace
