// The main window's size on a small desktop with a window manager (openbox)
// and a panel that reserves the bottom of the screen (trayer): placed whole
// inside the work area, resized by its edges and corners with the mouse,
// maximised and restored by a double-click on the title bar, and given its
// size, place and maximised state back at the next start. The window
// manager must not disturb the other widget tests, so these run in a copy
// of this test program on a 1280 x 720 display of its own, started by
// xvfb-run; there the outer test's copy skips itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "main_window_sandbox.h"
#include "platform/qt/qt_browser_pane.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/shape_box.h"
#include "platform/qt/super_btn.h"
#include "platform/registry.h"
#include "shell/ui/main_window.h"
#include "shell/ui/status_filter_strip.h"

namespace {

constexpr const char* kOwnDesktopVariable = "DORVAN_TEST_OWN_DESKTOP";
// What a copy says when its desktop did not come up.
constexpr char kNoWorkArea[] = "openbox and trayer did not make a work area";
constexpr int kPanelHeight = 32;

bool OnOwnDesktop()
{
    const char* own = std::getenv(kOwnDesktopVariable);
    return own != nullptr && *own != '\0';
}

TEST(MainWindowSize, OnASmallDesktopWithAWindowManagerTheWindowFitsResizesMaximisesAndComesBack)
{
    if (OnOwnDesktop()) GTEST_SKIP() << "the copy on its own desktop runs the tests themselves";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOwnDesktopVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A desktop whose window manager and panel did not come up (a busy
    // machine) is made afresh once; the tests themselves are not repeated.
    QString output;
    int exitCode = -1;
    for (int desktop = 0; desktop < 2; ++desktop) {
        QProcess copy;
        copy.setProcessEnvironment(environment);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QStringLiteral("xvfb-run"),
                   {"-a", "-s", "-screen 0 1280x720x24", QCoreApplication::applicationFilePath(),
                    "--gtest_filter=MainWindowOnItsOwnDesktop.*"});
        ASSERT_TRUE(copy.waitForStarted(10000));
        ASSERT_TRUE(copy.waitForFinished(280000));
        output = QString::fromLocal8Bit(copy.readAll());
        exitCode = copy.exitCode();
        if (!output.contains(QString::fromLatin1(kNoWorkArea))) break;
    }
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 4 tests"))) << output.toStdString();
}

// Runs a command to its end while the window goes on handling its events.
bool Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) return false;
    return QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 20000) &&
           process.exitCode() == 0;
}

bool Xdotool(const QStringList& arguments)
{
    return Run(QStringLiteral("xdotool"), arguments);
}

QStringList At(const QPoint& global)
{
    return {QString::number(global.x()), QString::number(global.y())};
}

class MainWindowOnItsOwnDesktop : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!OnOwnDesktop()) return;
        windowManager_ = new QProcess;
        windowManager_->start(QStringLiteral("openbox"), {"--sm-disable"});
        panel_ = new QProcess;
        panel_->start(QStringLiteral("trayer"),
                      {"--edge", "bottom", "--align", "right", "--widthtype", "request", "--height",
                       QString::number(kPanelHeight), "--SetDockType", "true", "--SetPartialStrut", "true"});
        // The window manager is running once it takes the panel's strip
        // from the work area.
        desktopReady_ = windowManager_->waitForStarted(10000) && panel_->waitForStarted(10000) &&
                        QTest::qWaitFor([] { return WorkArea().height() == 720 - kPanelHeight; }, 20000);
    }

    static void TearDownTestSuite()
    {
        for (QProcess** process : {&panel_, &windowManager_}) {
            if (*process == nullptr) continue;
            (*process)->kill();
            (*process)->waitForFinished(5000);
            delete *process;
            *process = nullptr;
        }
    }

    void SetUp() override
    {
        if (!OnOwnDesktop()) GTEST_SKIP() << "runs on a desktop of its own (MainWindowSize)";
        ASSERT_TRUE(desktopReady_) << kNoWorkArea;
        ASSERT_TRUE(sandbox_.Enter("main_window_size"));
        Open();
    }

    void TearDown() override
    {
        window_.reset();
        sandbox_.Leave();
    }

    static QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // A window as a new start opens it, once the window manager has framed
    // it where it asked to be.
    void Open()
    {
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        window_->高级表格1()->SetVisible(true);
    }

    // The next start: the window goes (keeping its place) and comes again.
    void Reopen()
    {
        window_.reset();
        Open();
    }

    // Presses the left button at `from`, moves to `to` in a few steps and
    // lets go, as a seller drags with the mouse; true once the window has
    // changed its size.
    bool DragWindowEdge(const QPoint& from, const QPoint& to)
    {
        const QSize before = window_->size();
        if (!Xdotool(QStringList{"mousemove"} + At(from))) return false;
        if (!QTest::qWaitFor([&] { return QCursor::pos() == from; }, 5000)) return false;
        if (!Xdotool({"mousedown", "1"})) return false;
        // The window has taken the press and handed the resize to the
        // window manager.
        if (!QTest::qWaitFor([] { return QGuiApplication::mouseButtons() & Qt::LeftButton; }, 5000))
            return false;
        for (int step = 1; step <= 5; ++step) {
            if (!Xdotool(QStringList{"mousemove"} + At(from + (to - from) * step / 5))) return false;
        }
        if (!Xdotool({"mouseup", "1"})) return false;
        return QTest::qWaitFor([&] { return window_->size() != before; }, 10000);
    }

    bool DoubleClickTitleBar()
    {
        const QPoint freeArea = window_->外形框1()->mapToGlobal(QPoint(500, 12));
        return Xdotool(QStringList{"mousemove"} + At(freeArea)) &&
               QTest::qWaitFor([&] { return QCursor::pos() == freeArea; }, 5000) &&
               Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    }

    // Every control where the window's size puts it.
    void ExpectControlsFollowTheSize()
    {
        const int width = window_->width();
        const int height = window_->height();
        const int grown = width - MainWindow::kWidth;
        EXPECT_EQ(window_->外形框1()->geometry(), QRect(0, 0, width, 64));
        EXPECT_EQ(window_->超文本浏览框1()->geometry(), QRect(0, -20, width, height + 328));
        // The status filter's strip takes the top of the grid's place; every
        // tab stays whole, scrolled at need.
        QWidget* strip = window_->StatusFilter();
        const int stripHeight = strip->height();
        EXPECT_EQ(strip->geometry(), QRect(10, 78, width - 18, stripHeight));
        EXPECT_GT(stripHeight, 0);
        EXPECT_EQ(window_->高级表格1()->geometry(),
                  QRect(10, 78 + stripHeight, width - 18, height - 112 - stripHeight));
        for (int tab = 0; tab < window_->StatusFilter()->Tabs()->count(); ++tab) {
            QTabBar* tabs = window_->StatusFilter()->Tabs();
            EXPECT_GE(tabs->tabRect(tab).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab)))
                << tab;
        }
        EXPECT_EQ(window_->状态条1()->geometry(), QRect(0, height - 20, width, 20));
        EXPECT_EQ(window_->状态条1()->PartLabel(platform::kMessagePart)->width(), width - 400);
        EXPECT_EQ(window_->状态条1()->PartWidget(platform::kMarketReachPart)->geometry().right(), width - 5);
        EXPECT_EQ(window_->标签3()->pos(), QPoint(664 + grown, 31));
        EXPECT_EQ(window_->编辑框1()->pos(), QPoint(720 + grown, 31));
        EXPECT_EQ(window_->超级按钮3()->pos(), QPoint(928 + grown, 31));
        EXPECT_EQ(window_->超级按钮2()->pos(), QPoint(1048 + grown, 1));
        EXPECT_EQ(window_->超级按钮1()->pos(), QPoint(1112 + grown, 1));
        // The columns keep their widths; the last fills what they leave.
        platform::qt::QtGrid* grid = window_->高级表格1();
        const int widths[] = {140, 150, 0, 190, 60, 140};
        int shown = 0;
        for (int column = 0; column < 6; ++column) {
            EXPECT_EQ(grid->isColumnHidden(column) ? 0 : grid->columnWidth(column), widths[column]) << column;
            shown += widths[column];
        }
        EXPECT_EQ(grid->columnWidth(6), std::max(480, grid->viewport()->width() - shown));
    }

    static inline QProcess* windowManager_ = nullptr;
    static inline QProcess* panel_ = nullptr;
    static inline bool desktopReady_ = false;
    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
};

// 1200 x 752 does not fit 1280 x 720 with a panel: the window takes the
// work area's height, whole above the panel.
TEST_F(MainWindowOnItsOwnDesktop, TheWholeWindowIsOnTheScreenAboveThePanel)
{
    const QRect area = WorkArea();
    EXPECT_TRUE(area.contains(window_->frameGeometry())) << area.height();
    EXPECT_EQ(window_->width(), 1200);
    EXPECT_GE(window_->frameGeometry().height(), area.height() - 2);
    ExpectControlsFollowTheSize();
}

TEST_F(MainWindowOnItsOwnDesktop, ResizingByAnEdgeOrACornerChangesTheGridsSize)
{
    const QSize grid = window_->高级表格1()->size();
    const QPoint rightEdge = window_->mapToGlobal(QPoint(window_->width() - 2, window_->height() / 2));
    ASSERT_TRUE(DragWindowEdge(rightEdge, rightEdge - QPoint(150, 0)));
    EXPECT_LT(window_->width(), 1200 - 100);
    EXPECT_EQ(window_->高级表格1()->width(), grid.width() - (1200 - window_->width()));
    ExpectControlsFollowTheSize();

    const QRect before = window_->geometry();
    const QPoint corner = window_->mapToGlobal(QPoint(2, window_->height() - 2));
    ASSERT_TRUE(DragWindowEdge(corner, corner + QPoint(60, -100)));
    EXPECT_LT(window_->height(), before.height() - 50);
    EXPECT_LT(window_->width(), before.width() - 30);
    EXPECT_EQ(window_->geometry().right(), before.right());
    EXPECT_EQ(window_->高级表格1()->height(), window_->height() - 112 - window_->StatusFilter()->height());
    ExpectControlsFollowTheSize();

    // Never smaller than 900 x 480.
    const QPoint topLeft = window_->mapToGlobal(QPoint(1, 1));
    ASSERT_TRUE(DragWindowEdge(topLeft, topLeft + QPoint(400, 400)));
    EXPECT_GE(window_->width(), 900);
    EXPECT_GE(window_->height(), 480);
    ExpectControlsFollowTheSize();
}

TEST_F(MainWindowOnItsOwnDesktop, ADoubleClickOnTheTitleBarMaximisesAndAnotherRestores)
{
    const QRect normal = window_->geometry();
    ASSERT_TRUE(DoubleClickTitleBar());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window_->isMaximized() && window_->geometry() != normal; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->frameGeometry() == WorkArea(); }, 5000))
        << window_->frameGeometry().width() << "x" << window_->frameGeometry().height();
    ExpectControlsFollowTheSize();

    ASSERT_TRUE(DoubleClickTitleBar());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !window_->isMaximized() && window_->geometry() == normal; }, 10000));
    ExpectControlsFollowTheSize();
}

TEST_F(MainWindowOnItsOwnDesktop, TheSizePlaceAndMaximisedStateComeBackAtTheNextStart)
{
    const QPoint rightEdge = window_->mapToGlobal(QPoint(window_->width() - 2, window_->height() / 2));
    ASSERT_TRUE(DragWindowEdge(rightEdge, rightEdge - QPoint(200, 0)));
    const QRect resized = window_->geometry();
    Reopen();
    EXPECT_EQ(window_->geometry(), resized);
    EXPECT_FALSE(window_->isMaximized());

    ASSERT_TRUE(DoubleClickTitleBar());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isMaximized(); }, 10000));
    Reopen();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->isMaximized(); }, 10000));
    ASSERT_TRUE(DoubleClickTitleBar());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !window_->isMaximized() && window_->geometry() == resized; }, 10000));

    // A place kept on a larger screen comes back inside this one's work area.
    window_.reset();
    const platform::Text key = "Software\\Dorvan\\MainWindow";
    const struct {
        const char* name;
        std::uint32_t data;
    } kept[] = {{"Left", 700}, {"Top", 400}, {"Width", 1500}, {"Height", 900}, {"Maximised", 0}};
    for (const auto& value : kept)
        platform::RegistryWriteDword(platform::RegistryHive::CurrentUser, key, value.name, value.data);
    Open();
    EXPECT_TRUE(WorkArea().contains(window_->frameGeometry()));
    EXPECT_EQ(window_->width(), 1280);
    EXPECT_GE(window_->frameGeometry().height(), WorkArea().height() - 2);
}

}  // namespace
