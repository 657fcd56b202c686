// The main window as it opens before sign-in: every control at its place
// with its first text, look and visibility, the order grid's columns, the
// browser pane's settings, the menus, the timers and the tray icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calls_queued_so_far.h"
#include "common/program_values.h"
#include "main_window_end_setup.h"
#include "main_window_sandbox.h"
#include "platform/messages.h"
#include "platform/qt/qt_browser_pane.h"
#include "platform/qt/qt_browser_pane_page.h"
#include "platform/qt/qt_drawing_board.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/qt/shape_box.h"
#include "platform/qt/super_btn.h"
#include "platform/registry.h"
#include "shell/ui/main_window.h"
#include "tests/support/utf8_text.h"
#include "tracking/market_reach.h"
#include "tracking/tick_report.h"
#include "web/endpoints.h"

namespace {

using platform::qt::SuperBtn;
using test_support::U;

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sandbox_.Enter("main_window_test"));
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);
    }

    static void TearDownTestSuite()
    {
        window_.reset();
        sandbox_.Leave();
    }

    static QWidget* Control(const char* name) { return window_->findChild<QWidget*>(U(name)); }

    static std::vector<QString> ItemsOf(const QMenu* menu)
    {
        std::vector<QString> items;
        for (const QAction* action : menu->actions()) {
            items.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return items;
    }

    static inline gui_test::MainWindowSandbox sandbox_;
    static inline std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, WindowIsBorderlessAtItsDefaultSizeAndCentred)
{
    EXPECT_EQ(window_->size(), QSize(1200, 752));
    EXPECT_TRUE(window_->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window_->palette().color(QPalette::Window), QColor(128, 128, 255));
    EXPECT_EQ(MainWindow::Current(), window_.get());

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(window_->frameGeometry().center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(window_->frameGeometry().center().y() - area.center().y()), 1);
}

TEST_F(MainWindowTest, ControlsSitInTheirPlacesWithTheirFirstTexts)
{
    ASSERT_NE(Control("StatusFilterStrip"), nullptr);
    const int strip = Control("StatusFilterStrip")->height();
    EXPECT_GE(strip, 20);
    EXPECT_LE(strip, 40);
    const struct {
        const char* name;
        const char* parent;
        QRect place;
        bool visible;
        const char* text;  // nullptr: the control has no text to check
    } controls[] = {
        {"外形框1", "MainWindow", {0, 0, 1200, 64}, true, nullptr},
        {"图片框1", "外形框1", {8, 9, 48, 48}, true, nullptr},
        {"标签2", "外形框1", {64, 8, 184, 24}, true, "Dorvan"},
        {"标签1", "外形框1", {64, 32, 288, 24}, true, ""},
        {"标签3", "外形框1", {664, 31, 48, 24}, false, "订单号"},
        {"编辑框1", "外形框1", {720, 31, 200, 24}, false, ""},
        {"超级按钮3", "外形框1", {928, 31, 72, 24}, false, "查找订单"},
        {"超级按钮2", "外形框1", {1048, 1, 48, 28}, true, "-"},
        {"超级按钮1", "外形框1", {1112, 1, 72, 28}, true, "×"},
        {"画板1", "外形框1", {672, 0, 32, 32}, false, nullptr},
        {"状态条1", "MainWindow", {0, 732, 1200, 20}, true, nullptr},
        {"超文本浏览框1", "MainWindow", {0, -20, 1200, 1080}, true, nullptr},
        // The status filter's strip across the top of the grid's place.
        {"StatusFilterStrip", "MainWindow", {10, 78, 1182, strip}, false, nullptr},
        {"高级表格1", "MainWindow", {10, 78 + strip, 1182, 640 - strip}, false, nullptr},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* control = Control(c.name);
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->parentWidget(), nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), U(c.parent));
        EXPECT_EQ(control->geometry(), c.place);
        EXPECT_EQ(control->isVisible(), c.visible);
        if (c.text == nullptr) continue;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), U(c.text));
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            EXPECT_EQ(edit->text(), U(c.text));
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), U(c.text));
        } else {
            ADD_FAILURE() << "no text to compare";
        }
    }
}

TEST_F(MainWindowTest, TitleBarLooks)
{
    auto* titleBar = qobject_cast<platform::qt::ShapeBox*>(Control("外形框1"));
    ASSERT_NE(titleBar, nullptr);
    EXPECT_EQ(titleBar->FillColour(), QColor(0, 96, 192));
    EXPECT_EQ(titleBar->LineColour(), QColor(0, 96, 192));

    auto* picture = qobject_cast<QLabel*>(Control("图片框1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->palette().color(QPalette::Window), QColor(0, 96, 192));
    EXPECT_EQ(picture->pixmap().size(), QSize(512, 512));

    EXPECT_EQ(Control("标签2")->font().family(), U("宋体"));

    const struct {
        const char* name;
        QColor normal, mouseOver, focus;  // backgrounds; every text is white
    } buttons[] = {
        {"超级按钮2", {128, 128, 255}, {0, 136, 255}, {128, 128, 255}},
        {"超级按钮1", {128, 0, 0}, {255, 0, 0}, {128, 0, 0}},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        auto* button = qobject_cast<SuperBtn*>(Control(b.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->BackgroundColour(SuperBtn::Look::Normal), b.normal);
        EXPECT_EQ(button->BackgroundColour(SuperBtn::Look::MouseOver), b.mouseOver);
        EXPECT_EQ(button->BackgroundColour(SuperBtn::Look::Focus), b.focus);
        for (auto look : {SuperBtn::Look::Normal, SuperBtn::Look::MouseOver, SuperBtn::Look::Focus}) {
            EXPECT_EQ(button->TextColour(look), QColor(255, 255, 255));
        }
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(button->font().pixelSize(), 21);
        // The normal look is what the button shows with neither mouse nor focus.
        if (button->CurrentLook() == SuperBtn::Look::Normal) {
            EXPECT_EQ(button->grab().toImage().pixelColor(2, 2), b.normal);
        }
    }
}

TEST_F(MainWindowTest, StatusBarHasThreePartsThatFitTheWindowAndIsTheProgramsStatusBar)
{
    auto* statusBar = qobject_cast<platform::qt::QtStatusBar*>(Control("状态条1"));
    ASSERT_NE(statusBar, nullptr);
    EXPECT_EQ(状态条1, static_cast<platform::StatusBar*>(statusBar));
    EXPECT_EQ(statusBar->palette().color(QPalette::Window), QColor(128, 128, 255));
    EXPECT_EQ(platform::Utf8FromGbk(statusBar->PartText(platform::kCaptionPart)), "当前状态");
    EXPECT_EQ(statusBar->PartText(platform::kMessagePart), "");
    EXPECT_EQ(statusBar->PartLabel(platform::kCaptionPart)->width(), 60);
    EXPECT_EQ(statusBar->PartLabel(platform::kMessagePart)->width(), 800);
    EXPECT_EQ(statusBar->PartWidget(platform::kMarketReachPart)->width(), 330);
    EXPECT_LE(statusBar->PartWidget(platform::kMarketReachPart)->geometry().right(), window_->width() - 1);
    EXPECT_EQ(statusBar->PartLabel(platform::kCaptionPart)->text(), U("当前状态"));
}

// The status bar's last part in each of its states, as the seller sees it
// (DORVAN_SCREENSHOT_DIR keeps the pictures): its text fits, red where the
// grid may not be current, with a tooltip that tells the times and what a
// press does.
TEST_F(MainWindowTest, TheStatusBarsLastPartTellsWhetherTheGridIsCurrentInEachState)
{
    auto* statusBar = qobject_cast<platform::qt::QtStatusBar*>(Control("状态条1"));
    ASSERT_NE(statusBar, nullptr);
    const long long lastFresh = 1765593000;  // any moment; its local time is shown
    const long long next = lastFresh + 600;
    const QString at = QString::fromLatin1(ClockText(lastFresh).c_str());
    const struct {
        const char* picture;
        ReachState state;
        QString text;
    } cases[] = {
        {"status-refreshing.png", ReachState::Refreshing, U("正在刷新…")},
        {"status-read.png", ReachState::Fresh, U("上次刷新 ") + at},
        {"status-traces-failed.png", ReachState::TracesFailed, U("物流查询失败，上次刷新 ") + at},
        {"status-unreachable.png", ReachState::Unreachable, U("无法连接市场，上次刷新 ") + at},
        {"status-list-incomplete.png", ReachState::ListIncomplete, U("订单列表未读全，上次刷新 ") + at},
        {"status-signed-out.png", ReachState::SignedOut, U("登录已失效，请重新登录")},
    };
    const char* folder = std::getenv("DORVAN_SCREENSHOT_DIR");
    QPushButton* part = statusBar->LastPartButton();
    ASSERT_NE(part, nullptr);
    for (const auto& c : cases) {
        ShowMarketReach(c.state, lastFresh, next);
        ASSERT_TRUE(QTest::qWaitFor([&] { return part->text() == c.text; }, 5000)) << c.picture;
        const bool red = c.state != ReachState::Refreshing && c.state != ReachState::Fresh;
        // Red states: white text on a dark red fill (status_bar_contrast_test).
        EXPECT_EQ(part->palette().color(QPalette::ButtonText), red ? QColor(Qt::white) : QColor(Qt::black))
            << c.picture;
        EXPECT_LE(part->fontMetrics().horizontalAdvance(c.text), part->contentsRect().width() - 4)
            << c.picture;
        const QString tip = part->toolTip();
        EXPECT_TRUE(tip.contains(QString::fromLatin1(DateTimeText(lastFresh).c_str()))) << tip.toStdString();
        EXPECT_TRUE(tip.contains(QString::fromLatin1(DateTimeText(next).c_str()))) << tip.toStdString();
        EXPECT_TRUE(
            tip.contains(c.state == ReachState::SignedOut ? U("单击重新登录") : U("单击立即刷新（F5）")));
        if (folder != nullptr && *folder != '\0')
            statusBar->grab().save(QString::fromLocal8Bit(folder) + "/" + c.picture);
    }
}

// F5 and a press on the status bar's last part run the refresh tick at
// once, but only while the refresh timer runs: never before sign-in (nor
// inside a tick, nor after the exit was confirmed, when it is stopped too).
// The tick (on a marketplace that does not answer here) shows its verdict
// and arms the timer again.
TEST_F(MainWindowTest, F5AndAPressOnTheLastPartRefreshNowOnlyWhileTheRefreshTimerRuns)
{
    StartTickReportsAfresh();
    auto* statusBar = qobject_cast<platform::qt::QtStatusBar*>(Control("状态条1"));
    ASSERT_NE(statusBar, nullptr);
    const QString unreachable = U("无法连接市场，上次刷新 --:--");
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));

    const struct {
        const char* how;
        std::function<void()> press;
    } ways[] = {
        {"F5",
         [] {
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window_.get(),
                             Qt::Key_F5);
         }},
        {"the last part", [statusBar] { QTest::mouseClick(statusBar->LastPartButton(), Qt::LeftButton); }},
    };
    // A press runs the tick, or does not, inside its key or click handler;
    // what the tick shows may be queued. Both are done once what the press
    // queued has run.
    const auto pressAndLetItsWorkRun = [](const std::function<void()>& press) {
        press();
        return gui_test::HandleCallsQueuedSoFar();
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        statusBar->SetPartText(platform::kMarketReachPart, "");
        window_->时钟1()->SetInterval(0);
        ASSERT_TRUE(pressAndLetItsWorkRun(way.press));
        EXPECT_EQ(statusBar->PartText(platform::kMarketReachPart), "")
            << "no tick while the timer is stopped";
        EXPECT_EQ(window_->时钟1()->Interval(), 0);

        // The same press with the timer running: the same wait sees the tick.
        window_->时钟1()->SetInterval(600000);
        ASSERT_TRUE(pressAndLetItsWorkRun(way.press));
        EXPECT_NE(statusBar->PartText(platform::kMarketReachPart), "") << "the tick ran";
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return statusBar->LastPartButton()->text() == unreachable; }, 20000))
            << statusBar->LastPartButton()->text().toStdString();
        EXPECT_EQ(window_->时钟1()->Interval(), 600000);
    }
    window_->时钟1()->SetInterval(0);
    StartTickReportsAfresh();
}

// Once a tick has found the sign-in expired, a press on the status bar's
// last part brings the browser pane over the grid on the login page; Esc in
// the pane, or another press, sends it away again, the status bar staying
// in sight throughout.
TEST_F(MainWindowTest, WhileTheSignInHasExpiredTheLastPartShowsAndHidesTheSignInPane)
{
    StartTickReportsAfresh();
    sellerNick = platform::GbkFromUtf8("演示小店");
    // A tick that found the sign-in expired (its balloon kept off this
    // window's tray icon, which other tests find without one).
    platform::TrayIcon* const trayIcon = 托盘图标1;
    托盘图标1 = nullptr;
    BeginTickReport();
    MarketReach signedOut;
    signedOut.signedOut = true;
    NoteListPass(signedOut);
    EndTickReport();
    托盘图标1 = trayIcon;
    ASSERT_TRUE(SignInExpired());

    auto* statusBar = qobject_cast<platform::qt::QtStatusBar*>(Control("状态条1"));
    auto* pane = window_->超文本浏览框1();
    // Keys reach the window the seller works in.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->高级表格1()->SetVisible(true);
    pane->SetVisible(false);
    auto paneShown = [&] {
        return pane->isVisible() &&
               window_->children().indexOf(pane) > window_->children().indexOf(window_->高级表格1());
    };
    const struct {
        const char* how;
        std::function<void()> hide;
    } ways[] = {
        {"Esc in the pane",
         [pane] { QTest::keyClick(pane->focusProxy() ? pane->focusProxy() : pane, Qt::Key_Escape); }},
        {"another press", [statusBar] { QTest::mouseClick(statusBar->LastPartButton(), Qt::LeftButton); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        QTest::mouseClick(statusBar->LastPartButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(paneShown, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane->url().host().startsWith(U("login.")); }, 10000))
            << pane->url().toString().toStdString();
        EXPECT_TRUE(statusBar->isVisible());
        pane->setFocus();
        way.hide();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->isVisible(); }, 5000));
        EXPECT_TRUE(window_->高级表格1()->isVisible());
        EXPECT_TRUE(SignInExpired()) << "still signed out";
    }
    // The pane back at its start address, as the other tests know it.
    const QUrl start(QString::fromStdString(EndpointAddress(EndpointRole::MemberHome)));
    pane->setUrl(start);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->url() == start; }, 10000));
    sellerNick.clear();
    StartTickReportsAfresh();
}

TEST_F(MainWindowTest, OrderGridHasItsHeaderRowAndWidths)
{
    auto* grid = qobject_cast<QTableView*>(Control("高级表格1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid, window_->高级表格1());
    EXPECT_EQ(高级表格1, static_cast<platform::Grid*>(window_->高级表格1()));
    EXPECT_EQ(高级表格1->RowCount(), 1);
    const char* titles[] = {"订单编号", "买家名称",     "物流编号",    "快递单号",
                            "物流状态", "最新更新时间", "最新物流信息"};
    const int widths[] = {140, 150, 0, 190, 60, 140, 480};
    ASSERT_EQ(grid->model()->columnCount(), 7);
    for (int column = 0; column < 7; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString(), U(titles[column]));
        if (widths[column] == 0) {
            EXPECT_TRUE(grid->isColumnHidden(column));
        } else {
            EXPECT_FALSE(grid->isColumnHidden(column));
            EXPECT_EQ(高级表格1->ColumnWidth(column), widths[column]);
            // The last column fills what the others leave.
            EXPECT_EQ(grid->columnWidth(column),
                      column < 6 ? widths[column] : std::max(480, grid->viewport()->width() - 680));
        }
    }
}

TEST_F(MainWindowTest, BrowserPaneStartsAtMemberHomeInItsOwnSilentProfile)
{
    QWebEngineView* pane = window_->超文本浏览框1();
    ASSERT_EQ(pane, Control("超文本浏览框1"));
    EXPECT_EQ(超文本浏览框1, static_cast<platform::BrowserPane*>(window_->超文本浏览框1()));
    EXPECT_EQ(pane->url(), QUrl(QString::fromStdString(EndpointAddress(EndpointRole::MemberHome))));
    EXPECT_DOUBLE_EQ(pane->zoomFactor(), 1.0);
    EXPECT_NE(dynamic_cast<platform::qt::BrowserPanePage*>(pane->page()), nullptr);
    ASSERT_NE(window_->BrowserProfile(), nullptr);
    EXPECT_EQ(pane->page()->profile(), window_->BrowserProfile());
    EXPECT_TRUE(window_->BrowserProfile()->isOffTheRecord());
    EXPECT_EQ(window_->BrowserProfile()->parent(), window_.get());
}

TEST_F(MainWindowTest, ScriptsRaiseNoDialogs)
{
    QWebEngineView* pane = window_->超文本浏览框1();
    // Any dialog that does appear is noted and closed, so the test ends.
    int dialogsSeen = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&dialogsSeen] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            ++dialogsSeen;
            dialog->close();
        }
    });
    watch.start(20);
    bool loaded = false;
    auto connection =
        QObject::connect(pane, &QWebEngineView::loadFinished, [&loaded](bool) { loaded = true; });
    // The page's scripts run one after the other, and a script stops at
    // each of its dialogs until it is answered (by the watch, were one to
    // come up): the last script's title comes only after all three dialogs
    // and the error.
    pane->setHtml(
        QStringLiteral("<html><body><script>alert('a'); confirm('b'); prompt('c');"
                       "notDefinedAnywhere();</script>"
                       "<script>document.title = 'scripts ran';</script></body></html>"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return loaded && pane->title() == "scripts ran"; }, 30000))
        << pane->title().toStdString();
    QObject::disconnect(connection);
    EXPECT_EQ(dialogsSeen, 0);
}

TEST_F(MainWindowTest, PopupMenusCarryTheirItems)
{
    auto* systemMenu = window_->findChild<QMenu*>(U("系统"));
    ASSERT_NE(systemMenu, nullptr);
    EXPECT_EQ(systemMenu, window_->SystemMenu());
    EXPECT_EQ(systemMenu->title(), U("系统"));
    EXPECT_EQ(ItemsOf(systemMenu), (std::vector<QString>{U("发送物流信息"), "-", U("复制订单编号"), "-",
                                                         U("复制买家名称"), "-", U("查看快递信息")}));

    auto* trayMenu = window_->findChild<QMenu*>(U("托盘"));
    ASSERT_NE(trayMenu, nullptr);
    EXPECT_EQ(trayMenu, window_->TrayMenu());
    EXPECT_EQ(trayMenu->title(), U("托盘"));
    EXPECT_EQ(ItemsOf(trayMenu),
              (std::vector<QString>{U("显示窗口"), "-", U("维护代码"), "-", U("退出程序")}));
}

TEST_F(MainWindowTest, TimersAreStoppedAndTrayIconShowsTheProductName)
{
    for (platform::qt::QtTimer* timer : {window_->时钟1(), window_->时钟2()}) {
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->Interval(), 0);
        EXPECT_FALSE(timer->Object()->isActive());
    }
    EXPECT_EQ(时钟1, window_->时钟1());
    EXPECT_EQ(时钟2, window_->时钟2());
    EXPECT_EQ(window_->findChild<QTimer*>(U("时钟1")), window_->时钟1()->Object());

    platform::qt::QtTrayIcon* tray = window_->托盘图标1();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(托盘图标1, tray);
    EXPECT_EQ(tray->Tip(), "Dorvan");
    EXPECT_EQ(tray->Object()->toolTip(), U("Dorvan"));
    EXPECT_FALSE(tray->Icon().isNull());
    EXPECT_EQ(tray->Icon().availableSizes().value(0), QSize(32, 32));
}

// The button's work is done inside the click, or queued by it: once what
// was queued has run, the window would have gone to the tray (with its
// balloon) or been minimised.
TEST_F(MainWindowTest, MinimiseButtonDoesNothingBeforeSignIn)
{
    ASSERT_TRUE(sellerNick.empty());
    auto* minimise = qobject_cast<SuperBtn*>(Control("超级按钮2"));
    ASSERT_NE(minimise, nullptr);
    minimise->click();
    ASSERT_TRUE(gui_test::HandleCallsQueuedSoFar());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->isMinimized());
    EXPECT_FALSE(window_->托盘图标1()->LastBalloon().has_value());

    // After sign-in the same click, and the same wait, see the window go.
    sellerNick = "seller";
    minimise->click();
    ASSERT_TRUE(gui_test::HandleCallsQueuedSoFar());
    EXPECT_TRUE(!window_->isVisible() || window_->isMinimized());
    sellerNick.clear();
    window_->SetVisible(true);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
}

TEST(MainWindowCloseTest, CloseButtonBeforeSignInEndsTheProgram)
{
    test_support::RunDeathTestsInFreshProcesses();
    ASSERT_TRUE(sellerNick.empty());
    EXPECT_EXIT(
        {
            const gui_test::MainWindowToEnd ending;
            MainWindow window;
            window.超级按钮1()->click();
        },
        ::testing::ExitedWithCode(0), test_support::kEndOfProgramRoutineRan);
}

TEST(MainWindowLifetimeTest, ClosingTheWindowClearsTheProgramWideControls)
{
    const gui_test::FirstStartWithoutMarketplace firstStart;
    {
        MainWindow window;
        EXPECT_EQ(高级表格1, static_cast<platform::Grid*>(window.高级表格1()));
        EXPECT_EQ(mainWindow, static_cast<platform::FormWindow*>(&window));
        EXPECT_NE(状态条1, nullptr);
        EXPECT_NE(编辑框1, nullptr);
    }
    EXPECT_EQ(高级表格1, nullptr);
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(超文本浏览框1, nullptr);
    EXPECT_EQ(编辑框1, nullptr);
    EXPECT_EQ(画板1, nullptr);
    EXPECT_EQ(状态条1, nullptr);
    EXPECT_EQ(时钟1, nullptr);
    EXPECT_EQ(时钟2, nullptr);
    EXPECT_EQ(托盘图标1, nullptr);
    EXPECT_EQ(MainWindow::Current(), nullptr);
}

}  // namespace
