// The main window's size on a small desktop with a window manager (openbox)
// and a panel that reserves the bottom of the screen (trayer): placed whole
// inside the work area, resized by its edges and corners with the mouse,
// maximised and restored by a double-click on the title bar, and given its
// size, place and maximised state back at the next start. The window
// manager must not disturb the other widget tests, so these run in a copy
// of this test program on a 1280 x 720 display of its own
// (own_display_copy.h); there the outer test's copy skips itself. The copy
// waits for the window manager and the panel by what they publish on the
// display before any test begins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "main_window_sandbox.h"
#include "own_display_copy.h"
#include "platform/qt/qt_browser_pane.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/shape_box.h"
#include "platform/qt/super_btn.h"
#include "platform/registry.h"
#include "shell/ui/main_window.h"
#include "shell/ui/status_filter_strip.h"

// Last: Xlib defines macros (None, Bool, …) that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr const char* kOwnDesktopVariable = "DORVAN_TEST_OWN_DESKTOP";
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kPanelHeight = 32;
// The copy took up to 33 s on a busy machine (two processors' worth of
// work beside it, the HiDpi copies and other builds and tests); about twice
// that. A desktop that does not come up ends the copy well before.
constexpr std::chrono::seconds kCopyTimeout{70};
// How long the panel and the window manager have to come up, together.
constexpr int kDesktopMilliseconds = 20000;

bool OnOwnDesktop()
{
    const char* own = std::getenv(kOwnDesktopVariable);
    return own != nullptr && *own != '\0';
}

TEST(MainWindowSize, OnASmallDesktopWithAWindowManagerTheWindowFitsResizesMaximisesAndComesBack)
{
    if (OnOwnDesktop()) GTEST_SKIP() << "the copy on its own desktop runs the tests themselves";
    gui_test::OwnDisplayCopy copy{QStringLiteral("MainWindowOnItsOwnDesktop.*"),
                                  QStringLiteral("1280x720x24"), QProcessEnvironment(), kCopyTimeout};
    copy.extraEnvironment.insert(QString::fromLatin1(kOwnDesktopVariable), QStringLiteral("1"));
    const gui_test::CopyOutcome outcome = gui_test::RunOnOwnDisplay(copy);
    ASSERT_TRUE(outcome.endedInTime) << "the copy did not end within " << kCopyTimeout.count() << " s:\n"
                                     << outcome.output.toStdString();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.output.contains(QStringLiteral("[  PASSED  ] 4 tests")))
        << outcome.output.toStdString();
}

// Ignores the errors of a read from a window that has gone meanwhile, in
// place of Xlib's default handler, which ends the process.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// What the desktop's programs publish on the display (EWMH), read over a
// display connection of the test's own: each read asks the server, so a
// wait sees a change as soon as it is made.
class PublishedDesktop {
public:
    PublishedDesktop() : display_(XOpenDisplay(nullptr)) {}
    ~PublishedDesktop()
    {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    PublishedDesktop(const PublishedDesktop&) = delete;
    PublishedDesktop& operator=(const PublishedDesktop&) = delete;

    bool Opened() const { return display_ != nullptr; }

    // A window manager names a window of its own on the root window
    // (_NET_SUPPORTING_WM_CHECK) that names itself the same way; one that
    // names another window is left from a window manager that has gone.
    bool WindowManagerRunning() const
    {
        const long supporting = FirstOf(Root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        return supporting != 0 &&
               FirstOf(static_cast<Window>(supporting), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == supporting;
    }

    // A tray host owns the selection _NET_SYSTEM_TRAY_S<screen>.
    bool TrayHostRunning() const
    {
        const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display_));
        return XGetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), False)) != 0;
    }

    // The work area of the first desktop (_NET_WORKAREA), the window
    // manager's screen less the panels' strips; empty until published.
    QRect WorkArea() const
    {
        long area[4] = {};
        if (Read(Root(), "_NET_WORKAREA", XA_CARDINAL, area, 4) < 4) return QRect();
        return QRect(static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                     static_cast<int>(area[3]));
    }

private:
    Window Root() const { return DefaultRootWindow(display_); }

    long FirstOf(Window window, const char* property, Atom type) const
    {
        long value = 0;
        return Read(window, property, type, &value, 1) == 1 ? value : 0;
    }

    // Reads up to `count` 32-bit items of a property into `values`; gives
    // how many there were (0 when the property or the window is not there).
    int Read(Window window, const char* property, Atom type, long* values, int count) const
    {
        XErrorHandler previous = XSetErrorHandler(IgnoreXError);
        Atom actualType = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0,
                                              count, False, type, &actualType, &format, &items, &left, &data);
        XSync(display_, False);
        XSetErrorHandler(previous);
        int read = 0;
        if (status == Success && data != nullptr && actualType == type && format == 32) {
            const auto* longs = reinterpret_cast<const long*>(data);
            for (; read < count && read < static_cast<int>(items); ++read) values[read] = longs[read];
        }
        if (data != nullptr) XFree(data);
        return read;
    }

    Display* display_;
};

// Hears when another program takes the pointer while it is over a window: X
// tells the window the pointer has left it "for a grab" (a LeaveNotify in
// NotifyGrab mode). A window manager takes the pointer so when it begins a
// move or resize.
class PointerTakenWatch {
public:
    explicit PointerTakenWatch(WId window)
        : display_(XOpenDisplay(nullptr)), window_(static_cast<Window>(window))
    {
        if (display_ == nullptr) return;
        XSelectInput(display_, window_, LeaveWindowMask);
        XSync(display_, False);
    }
    ~PointerTakenWatch()
    {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    PointerTakenWatch(const PointerTakenWatch&) = delete;
    PointerTakenWatch& operator=(const PointerTakenWatch&) = delete;

    bool Taken()
    {
        XEvent event;
        while (display_ != nullptr && XCheckTypedWindowEvent(display_, window_, LeaveNotify, &event)) {
            if (event.xcrossing.mode == NotifyGrab) taken_ = true;
        }
        return taken_;
    }

private:
    Display* display_;
    Window window_;
    bool taken_ = false;
};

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
        if (OnOwnDesktop()) desktopProblem_ = StartDesktop();
    }

    // Starts the panel and then the window manager, each waited for by what
    // it publishes, and waits until Qt sees the work area the panel leaves.
    // The panel comes first: a panel started just after openbox named its
    // supporting window was seen to stay unshown at times (openbox, still
    // starting, let its first requests go by), whereas openbox takes over
    // every window already shown when it starts. Gives what did not come up,
    // or an empty text.
    static std::string StartDesktop()
    {
        const PublishedDesktop published;
        if (!published.Opened()) return "the display could not be opened";
        desktopDeadline_ = QDeadlineTimer(kDesktopMilliseconds);
        panel_ = new QProcess;
        if (!Start(*panel_, QStringLiteral("trayer"),
                   {"--edge", "bottom", "--align", "right", "--widthtype", "request", "--height",
                    QString::number(kPanelHeight), "--SetDockType", "true", "--SetPartialStrut", "true"}))
            return "trayer did not start: " + panel_->errorString().toStdString();
        // trayer shows its panel before it takes the selection.
        if (!WaitFor([&] { return published.TrayHostRunning(); }))
            return "trayer did not take the notification area's selection (_NET_SYSTEM_TRAY_S<screen>)" +
                   Within();
        windowManager_ = new QProcess;
        if (!Start(*windowManager_, QStringLiteral("openbox"), {"--sm-disable"}))
            return "openbox did not start: " + windowManager_->errorString().toStdString();
        if (!WaitFor([&] { return published.WindowManagerRunning(); }))
            return "openbox did not name its supporting window (_NET_SUPPORTING_WM_CHECK)" + Within();
        const QRect withoutPanel(0, 0, kScreenWidth, kScreenHeight - kPanelHeight);
        if (!WaitFor([&] { return published.WorkArea() == withoutPanel; }))
            return "openbox did not leave trayer's strip out of the work area (_NET_WORKAREA)" + Within() +
                   "; it is " + Describe(published.WorkArea());
        if (!WaitFor([&] { return WorkArea() == withoutPanel; }))
            return "Qt did not take up the work area openbox published" + Within() + "; it has " +
                   Describe(WorkArea());
        return std::string();
    }

    // The program's output goes with the copy's, to explain a failure.
    static bool Start(QProcess& process, const QString& program, const QStringList& arguments)
    {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, arguments);
        return process.waitForStarted(10000);
    }

    static std::string Describe(const QRect& area)
    {
        return std::to_string(area.width()) + "x" + std::to_string(area.height()) + " at " +
               std::to_string(area.x()) + "," + std::to_string(area.y());
    }

    static std::string Within()
    {
        return " within the " + std::to_string(kDesktopMilliseconds / 1000) + " s the desktop has to come up";
    }

    template <typename Condition>
    static bool WaitFor(Condition condition)
    {
        return QTest::qWaitFor(condition, static_cast<int>(desktopDeadline_.remainingTime()));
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
        ASSERT_EQ(desktopProblem_, "") << "the desktop did not come up";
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
        PointerTakenWatch resizeBegun(window_->winId());
        if (!Xdotool({"mousedown", "1"})) return false;
        // The window has taken the press and handed the resize to the
        // window manager, which begins it by taking the pointer: moves made
        // before would go to the window and leave the size as it was.
        if (!QTest::qWaitFor([&] { return resizeBegun.Taken(); }, 5000)) return false;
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
    static inline QDeadlineTimer desktopDeadline_;
    static inline std::string desktopProblem_;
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
