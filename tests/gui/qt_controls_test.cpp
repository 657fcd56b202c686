// The Qt side of the platform layer: message loop, timer, status bar, tray
// icon, owner-drawn button, clipboard and the message and input boxes,
// including calls made from worker threads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

#include "calls_queued_so_far.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/qt/super_btn.h"
#include "platform/text.h"
#include "platform/visual_style.h"

namespace {

using platform::Text;

Text Gbk(const char* utf8)
{
    return platform::GbkFromUtf8(utf8);
}

// Runs `work` on a thread of its own and waits for it while the
// user-interface thread keeps handling events.
void OnWorkerThread(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done.load(); }, 10000));
    worker.join();
}

// Lets the event loop run until a timer of `interval` milliseconds, started
// now, has ticked twice. A timer of that interval that was running before
// and had not stopped would have ticked by then too: it fell due no later,
// and the loop hands out every due timer in the order they fell due.
bool LetATimerOfTheSameIntervalTickTwice(int interval)
{
    QTimer sibling;
    sibling.setTimerType(Qt::PreciseTimer);
    int siblingTicks = 0;
    QObject::connect(&sibling, &QTimer::timeout, [&siblingTicks] { ++siblingTicks; });
    sibling.start(interval);
    return QTest::qWaitFor([&siblingTicks] { return siblingTicks >= 2; }, 5000);
}

// Answers the next modal dialog once it is shown.
void AnswerNextDialog(const std::function<void(QWidget*)>& answer)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(10);
}

// The Qt desktop is installed for every widget test (main.cpp), as the
// program installs it.
class QtLoopTest : public ::testing::Test {};

TEST_F(QtLoopTest, PostedTasksRunOnTheUiThreadWhileWaiting)
{
    EXPECT_TRUE(platform::IsUiThread());
    std::atomic<bool> workerSawUiThread{true};
    std::atomic<int> ranOnUiThread{0};
    std::thread worker([&] {
        workerSawUiThread = platform::IsUiThread();
        platform::PostToUiThread([&] {
            if (QThread::currentThread() == qApp->thread()) ++ranOnUiThread;
        });
    });
    worker.join();
    EXPECT_FALSE(workerSawUiThread);
    EXPECT_EQ(ranOnUiThread, 0);  // queued, not run in the worker
    platform::WaitWhileProcessing(30);
    EXPECT_EQ(ranOnUiThread, 1);

    bool ran = false;
    platform::PostToUiThread([&ran] { ran = true; });
    platform::ProcessPendingMessages();
    EXPECT_TRUE(ran);

    // A task that throws is contained.
    platform::PostToUiThread([] { throw 1; });
    platform::ProcessPendingMessages();
}

TEST(QtTimerTest, TicksWhileRunningAndStopsAtZero)
{
    platform::qt::QtTimer timer;
    int ticks = 0;
    timer.SetTickHandler([&ticks] { ++ticks; });
    EXPECT_EQ(timer.Interval(), 0);
    EXPECT_FALSE(timer.Object()->isActive());

    timer.SetInterval(5);
    EXPECT_EQ(timer.Interval(), 5);
    EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 2; }, 5000));

    timer.SetInterval(0);
    EXPECT_FALSE(timer.Object()->isActive());
    const int stoppedAt = ticks;
    ASSERT_TRUE(LetATimerOfTheSameIntervalTickTwice(5));
    EXPECT_EQ(ticks, stoppedAt);

    timer.SetInterval(-4);
    EXPECT_EQ(timer.Interval(), 0);
    EXPECT_FALSE(timer.Object()->isActive());
}

TEST(QtTimerTest, HandlerCanStopItsOwnTimerAndWorkersCanStartIt)
{
    platform::qt::QtTimer timer;
    int ticks = 0;
    timer.SetTickHandler([&] {
        ++ticks;
        timer.SetInterval(0);  // a one-shot, as the context-menu timer is used
    });
    OnWorkerThread([&timer] { timer.SetInterval(1); });
    EXPECT_EQ(timer.Interval(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks == 1; }, 5000));
    ASSERT_TRUE(LetATimerOfTheSameIntervalTickTwice(1));
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.Object()->isActive());
}

TEST(QtStatusBarTest, PartsTakeTextFromAnyThread)
{
    platform::qt::QtStatusBar bar;
    bar.SetPartText(platform::kCaptionPart, Gbk("当前状态"));
    EXPECT_EQ(bar.PartLabel(platform::kCaptionPart)->text(), QString::fromUtf8("当前状态"));

    OnWorkerThread([&bar] {
        bar.SetPartText(platform::kMessagePart, Gbk("读取5条订单物流信息"));
        bar.SetPartText(platform::kMessagePart, Gbk("全部信息已经复制！"));
    });
    EXPECT_EQ(platform::Utf8FromGbk(bar.PartText(platform::kMessagePart)), "全部信息已经复制！");
    EXPECT_TRUE(QTest::qWaitFor(
        [&bar] {
            return bar.PartLabel(platform::kMessagePart)->text() == QString::fromUtf8("全部信息已经复制！");
        },
        5000));

    bar.SetPartText(platform::kStatusBarParts, "beyond");
    bar.SetPartText(-1, "before");
    EXPECT_EQ(bar.PartText(platform::kStatusBarParts), "");
    EXPECT_EQ(bar.PartLabel(platform::kStatusBarParts), nullptr);
}

// True when the widget, as painted, is mostly the dark red fill of a
// warning.
bool PaintsWarningFill(QWidget* widget)
{
    const QImage picture = widget->grab().toImage();
    int fill = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() > 96 && c.red() < 160 && c.green() < 32 && c.blue() < 32) ++fill;
        }
    return fill * 2 > picture.width() * picture.height();
}

TEST(QtStatusBarTest, APartTurnsRedAndBackFromAnyThread)
{
    platform::qt::QtStatusBar bar;
    bar.resize(1200, platform::qt::QtStatusBar::kHeight);
    OnWorkerThread([&bar] {
        bar.SetPartText(platform::kMarketReachPart, Gbk("登录已失效，请重新登录"));
        bar.SetPartTextRed(platform::kMarketReachPart, true);
    });
    EXPECT_TRUE(bar.PartTextIsRed(platform::kMarketReachPart));
    // Red shows as white text on a dark red fill.
    EXPECT_TRUE(QTest::qWaitFor(
        [&bar] {
            return bar.PartWidget(platform::kMarketReachPart)->palette().color(QPalette::WindowText) ==
                   QColor(Qt::white);
        },
        5000));
    EXPECT_TRUE(PaintsWarningFill(bar.PartWidget(platform::kMarketReachPart)));
    EXPECT_FALSE(bar.PartTextIsRed(platform::kMessagePart));
    bar.SetPartTextRed(platform::kMarketReachPart, false);
    EXPECT_TRUE(QTest::qWaitFor(
        [&bar] {
            return bar.PartWidget(platform::kMarketReachPart)->palette().color(QPalette::WindowText) ==
                   QColor(Qt::black);
        },
        5000));
    EXPECT_FALSE(PaintsWarningFill(bar.PartWidget(platform::kMarketReachPart)));
    EXPECT_EQ(platform::Utf8FromGbk(bar.PartText(platform::kMarketReachPart)), "登录已失效，请重新登录");
}

// The last part is a button a seller can press with the mouse or, once Tab
// has reached it, with Space; it carries its text and its tooltip.
TEST(QtStatusBarTest, TheLastPartIsAButtonPressedByMouseOrKeyboard)
{
    QWidget window;
    auto* search = new QLineEdit(&window);
    auto* bar = new platform::qt::QtStatusBar(&window);
    bar->move(0, 40);
    window.resize(1200, 80);
    int presses = 0;
    bar->OnLastPartPressed = [&presses] { ++presses; };
    bar->SetPartText(platform::kMarketReachPart, Gbk("上次刷新 10:20"));
    bar->SetPartToolTip(platform::kMarketReachPart, Gbk("单击立即刷新（F5）"));
    bar->SetPartToolTip(platform::kMessagePart, Gbk("ignored"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QPushButton* button = bar->LastPartButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(bar->PartLabel(platform::kMarketReachPart), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->text() == QString::fromUtf8("上次刷新 10:20"); }, 5000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return button->toolTip() == QString::fromUtf8("单击立即刷新（F5）"); }, 5000));
    EXPECT_EQ(bar->PartToolTip(platform::kMessagePart), "");
    EXPECT_EQ(button->width(), 330);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);

    window.activateWindow();
    search->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->hasFocus(); }, 5000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }, 5000));
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(presses, 2);
}

TEST(QtTrayIconTest, TipBalloonAndIconWithoutANotificationArea)
{
    platform::qt::QtTrayIcon tray;
    tray.Show();
    tray.SetTip(Gbk("卖家"));
    EXPECT_EQ(tray.Object()->toolTip(), QString::fromUtf8("卖家"));

    OnWorkerThread([&tray] {
        tray.ShowBalloon(Gbk("卖家"), Gbk(" 有物信息更新，请注意查看！"), platform::BalloonIcon::Information,
                         3000, {platform::BalloonTopic::RowUpdate, 7});
    });
    const auto balloon = tray.LastBalloon();
    ASSERT_TRUE(balloon.has_value());
    EXPECT_EQ(balloon->title, Gbk("卖家"));
    EXPECT_EQ(balloon->icon, platform::BalloonIcon::Information);
    EXPECT_EQ(balloon->milliseconds, 3000);
    // The worker queued the showing on the user-interface thread. Without a
    // notification area it goes to the desktop's notification service with
    // the icon's picture, and leaves the icon without one.
    ASSERT_TRUE(gui_test::HandleCallsQueuedSoFar());
    EXPECT_TRUE(tray.Icon().isNull());

    // Bytes that are no picture leave the icon alone; an icon file sets it.
    tray.SetIconBytes("not an icon");
    EXPECT_TRUE(tray.Icon().isNull());
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray ico;
    QBuffer buffer(&ico);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "ICO"));
    tray.SetIconBytes(platform::ByteArray(ico.constData(), ico.size()));
    EXPECT_FALSE(tray.Icon().isNull());
}

TEST(QtSuperBtnTest, PaintsTheLookItIsIn)
{
    using platform::qt::SuperBtn;
    SuperBtn button(QString::fromUtf8("×"));
    button.resize(72, 28);
    button.SetLook(SuperBtn::Look::Normal, Qt::white, QColor(128, 0, 0));
    button.SetLook(SuperBtn::Look::MouseOver, Qt::white, QColor(255, 0, 0));
    ASSERT_EQ(button.CurrentLook(), SuperBtn::Look::Normal);
    EXPECT_EQ(button.grab().toImage().pixelColor(1, 1), QColor(128, 0, 0));
    button.SetBackgroundColour(SuperBtn::Look::Normal, QColor(0, 136, 255));
    EXPECT_EQ(button.grab().toImage().pixelColor(1, 1), QColor(0, 136, 255));
    EXPECT_EQ(button.BackgroundColour(SuperBtn::Look::MouseOver), QColor(255, 0, 0));
}

TEST(QtClipboardTest, TextRoundTripsInTheProgramsCodePage)
{
    const Text text = Gbk("买家：张三 的快递信息");
    EXPECT_TRUE(platform::SetClipboardText(text));
    EXPECT_EQ(platform::ClipboardText(), text);
    Text fromWorker;
    OnWorkerThread([&fromWorker] { fromWorker = platform::ClipboardText(); });
    EXPECT_EQ(fromWorker, text);
}

TEST(QtDialogsTest, MessageBoxAnswersInWindowsTerms)
{
    const struct {
        unsigned flags;
        QMessageBox::StandardButton press;  // NoButton: close with Escape
        QMessageBox::Icon icon;
        int expected;
    } cases[] = {
        {0x24, QMessageBox::Yes, QMessageBox::Question, platform::kIdYes},
        {0x24, QMessageBox::No, QMessageBox::Question, platform::kIdNo},
        {0x24, QMessageBox::NoButton, QMessageBox::Question, platform::kIdNo},
        {0x30, QMessageBox::Ok, QMessageBox::Warning, platform::kIdOk},
        {0x30, QMessageBox::NoButton, QMessageBox::Warning, platform::kIdOk},
    };
    for (const auto& c : cases) {
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        QString shownTitle;
        AnswerNextDialog([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (box == nullptr) {
                ADD_FAILURE() << "not a message box";
                dialog->close();
                return;
            }
            shownIcon = box->icon();
            shownTitle = box->windowTitle();
            if (c.press == QMessageBox::NoButton) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                box->button(c.press)->click();
            }
        });
        EXPECT_EQ(platform::ShowMessageBox(Gbk("真的要退出程序吗？"), Gbk("是否退出程序"), c.flags),
                  c.expected);
        EXPECT_EQ(shownIcon, c.icon);
        EXPECT_EQ(shownTitle, QString::fromUtf8("是否退出程序"));
    }
}

TEST(QtDialogsTest, InputBoxKeepsTheTextUnlessAccepted)
{
    Text value = "1234";
    AnswerNextDialog([](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        if (input == nullptr) {
            ADD_FAILURE() << "not an input box";
            dialog->close();
            return;
        }
        EXPECT_EQ(input->textValue(), "1234");
        input->setTextValue(QString::fromUtf8("订单5678"));
        input->accept();
    });
    EXPECT_TRUE(platform::ShowInputBox(Gbk("取代码"), Gbk("请输入订单号"), value));
    EXPECT_EQ(value, Gbk("订单5678"));

    AnswerNextDialog([](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        if (input == nullptr) {
            ADD_FAILURE() << "not an input box";
            dialog->close();
            return;
        }
        input->setTextValue("changed");
        input->reject();
    });
    EXPECT_FALSE(platform::ShowInputBox(Gbk("取代码"), Gbk("请输入订单号"), value));
    EXPECT_EQ(value, Gbk("订单5678"));
}

}  // namespace
