// The logistics detail window "物流信息" opened, as the context menu opens it,
// on trace replies of about a megabyte made to hurt: the window opens on the
// beginning of its text, wrapped and without scroll bars, fills its box with
// the whole text the routine built (bounded, with its closing sentence) and
// closes again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/loopback_trace_server.h"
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
        server_.ServeAsMarketplace();
    }

    void TearDown() override { window_.reset(); }

    // Runs "查看快递信息" on `reply` (modal; returns once the window is
    // closed): `firstScreen` sees the window as soon as it is shown, `whole`
    // once its box holds the whole text; then 关闭 is clicked.
    void RunShowLogisticsInfo(const std::string& reply,
                              const std::function<void(LogisticsInfoWindow&)>& firstScreen,
                              const std::function<void(LogisticsInfoWindow&)>& whole, bool* opened)
    {
        server_.SetReply(reply);
        *opened = false;
        bool closing = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* window = qobject_cast<LogisticsInfoWindow*>(QApplication::activeModalWidget());
            if (window == nullptr || !window->isVisible() || closing) return;
            if (!*opened) {
                *opened = true;
                firstScreen(*window);
            }
            if (!window->BoxHoldsWholeText()) return;
            closing = true;
            whole(*window);
            QTest::mouseClick(window->按钮2(), Qt::LeftButton);
        });
        driver.start(0);
        ShowLogisticsInfo();
        driver.stop();
    }

    // Left as the fixture goes, after the server: the marketplace the
    // server set is taken back first, and the one from before the test
    // comes back.
    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
    test_support::LoopbackTraceServer server_;
};

TEST_F(LogisticsInfoWindowOnHostileReply, OpensFillsItsBoxWithItsWholeBoundedTextAndClosesAgain)
{
    for (const HostileReply& c : HostileReplies()) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.reply.size(), kMegabyte);
        const size_t asked = server_.TraceRequests().size();
        bool opened = false;
        Text built;
        QString shown;

        RunShowLogisticsInfo(
            c.reply, [](LogisticsInfoWindow&) {},
            [&](LogisticsInfoWindow& window) {
                built = window.TraceText();
                shown = window.编辑框1()->toPlainText();
            },
            &opened);

        ASSERT_TRUE(opened);
        EXPECT_EQ(server_.TraceRequests().size(), asked + 1);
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

TEST_F(LogisticsInfoWindowOnHostileReply, FirstScreenShowsTheTextsBeginningWrappedWithoutScrollBars)
{
    for (const HostileReply& c : HostileReplies()) {
        SCOPED_TRACE(c.what);
        bool opened = false;
        QString expected;
        QString onScreen;
        bool scrollBarShown = true;
        bool anyLineWiderThanTheBox = true;
        int rowsOnScreen = 0;

        RunShowLogisticsInfo(
            c.reply,
            [&](LogisticsInfoWindow& window) {
                QPlainTextEdit* box = window.编辑框1();
                expected = platform::qt::QStringFromGbk(window.TraceText());
                expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                scrollBarShown =
                    box->verticalScrollBar()->isVisible() || box->horizontalScrollBar()->isVisible();
                // What the first screen shows: from the top left corner of
                // the box to its bottom right one.
                const QRect inside = box->viewport()->rect();
                const int first = box->cursorForPosition(inside.topLeft()).position();
                const int last = box->cursorForPosition(inside.bottomRight()).position();
                onScreen = box->toPlainText().mid(first, last - first);
                if (first != 0) onScreen.prepend(QStringLiteral("(not from the beginning)"));
                anyLineWiderThanTheBox = false;
                const QTextBlock lastShown = box->document()->findBlock(last);
                for (QTextBlock block = box->document()->findBlock(first); block.isValid();
                     block = block.next()) {
                    const QTextLayout* layout = block.layout();
                    for (int i = 0; i < layout->lineCount(); ++i) {
                        if (layout->lineAt(i).naturalTextWidth() > inside.width())
                            anyLineWiderThanTheBox = true;
                        ++rowsOnScreen;
                    }
                    if (block == lastShown) break;
                }
            },
            [](LogisticsInfoWindow&) {}, &opened);

        ASSERT_TRUE(opened);
        EXPECT_FALSE(scrollBarShown);
        EXPECT_FALSE(anyLineWiderThanTheBox);
        if (expected.size() > 4096) {
            // A long text fills the box: more rows than its lines of text.
            EXPECT_GT(rowsOnScreen, 20);
            EXPECT_GT(onScreen.size(), 20);
        } else {
            EXPECT_EQ(onScreen.toStdString(), expected.toStdString());
        }
        EXPECT_TRUE(expected.startsWith(onScreen))
            << "the first screen shows: " << onScreen.left(200).toStdString();
    }
}

}  // namespace
