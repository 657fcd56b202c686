// The main window's chrome on real widgets under Xvfb, with Debian's trayer
// as the notification area: the title-bar buttons, hiding to the tray and
// back through the tray icon and its menu, the window manager's close
// request, dragging by the title bar, and what changes without a tray host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/program_values.h"
#include "main_window_sandbox.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_drawing_board.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/qt/shape_box.h"
#include "platform/qt/super_btn.h"
#include "platform/registry.h"
#include "shell/ui/main_window.h"
#include "tests/support/utf8_text.h"
#include "web/endpoints.h"
#include "window_manager_close.h"

namespace {

using platform::qt::SuperBtn;
using test_support::U;

// The widget Qt embeds into the notification area for a tray icon.
QWidget* TrayIconWidget()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (QString::fromLatin1(widget->metaObject()->className()) == QStringLiteral("QSystemTrayIconSys"))
            return widget;
    }
    return nullptr;
}

// A press, a move by `by` and a release of the left button on `control`, as
// the mouse delivers them while the control holds it.
void DragOn(QWidget* control, const QPoint& by)
{
    const QPoint local(5, 5);
    const QPoint global = control->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QMouseEvent move(QEvent::MouseMove, local + by, global + by, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local + by, global + by, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(control, &release);
}

class WindowChromeOnDesktop : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        trayer_ = new QProcess;
        trayer_->start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype",
                                                  "request", "--height", "32", "--SetDockType", "true"});
        trayerStarted_ = trayer_->waitForStarted(10000) &&
                         QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000);
    }
    static void TearDownTestSuite()
    {
        StopTrayer();
        delete trayer_;
        trayer_ = nullptr;
    }
    static void StopTrayer()
    {
        if (trayer_ == nullptr || trayer_->state() == QProcess::NotRunning) return;
        trayer_->kill();
        trayer_->waitForFinished(5000);
    }

    void SetUp() override
    {
        ASSERT_TRUE(trayerStarted_) << "trayer, the notification area of these tests, did not start";
        ASSERT_TRUE(sandbox_.Enter("window_chrome"));
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override
    {
        sellerNick.clear();
        window_.reset();
        sandbox_.Leave();
    }

    // As the start of work leaves it: a seller and a running refresh.
    void SignIn()
    {
        sellerNick = platform::GbkFromUtf8("演示小店");
        时钟1->SetInterval(600000);
    }

    bool Hidden() const { return window_->isHidden(); }

    // The title bar's minimise and close buttons, each with its caption
    // and mouse-over colour while pressed and once released.
    struct TitleButtonLooks {
        SuperBtn* button;
        const char* pressed;
        QColor pressedColour;
        const char* released;
        QColor releasedColour;
    };
    std::vector<TitleButtonLooks> TitleButtons() const
    {
        return {
            {window_->超级按钮2(), "_", QColor(88, 48, 224), "-", QColor(128, 128, 255)},
            {window_->超级按钮1(), "＋", QColor(128, 128, 128), "×", QColor(255, 0, 0)},
        };
    }

    static inline QProcess* trayer_ = nullptr;
    static inline bool trayerStarted_ = false;
    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(WindowChromeOnDesktop, CloseAfterSignInHidesToTheTrayWithItsBalloonAndTheRefreshGoesOn)
{
    SignIn();
    QTest::mouseClick(window_->超级按钮1(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Hidden(); }, 5000));
    const auto balloon = window_->托盘图标1()->LastBalloon();
    ASSERT_TRUE(balloon.has_value());
    EXPECT_EQ(balloon->title, sellerNick);
    EXPECT_EQ(platform::Utf8FromGbk(balloon->text), "软件已经缩小到这里了，要使用时请点击此处打开！");
    EXPECT_EQ(balloon->milliseconds, 3000);
    EXPECT_EQ(window_->时钟1()->Interval(), 600000);
    EXPECT_TRUE(window_->时钟1()->Object()->isActive());
}

TEST_F(WindowChromeOnDesktop, MinimiseAfterSignInHidesToTheTrayToo)
{
    SignIn();
    QTest::mouseClick(window_->超级按钮2(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Hidden(); }, 5000));
}

TEST_F(WindowChromeOnDesktop, WindowManagerCloseRequestTakesTheCloseButtonsWay)
{
    SignIn();
    ASSERT_TRUE(gui_test::SendWindowManagerClose(window_.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Hidden(); }, 5000));
    EXPECT_TRUE(window_->托盘图标1()->LastBalloon().has_value());
    EXPECT_EQ(window_->时钟1()->Interval(), 600000);
}

TEST_F(WindowChromeOnDesktop, TrayClicksBringTheWindowBackAndOpenTheTrayMenu)
{
    SignIn();
    QTest::mouseClick(window_->超级按钮1(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Hidden(); }, 5000));
    QWidget* icon = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&icon] { return (icon = TrayIconWidget()) != nullptr; }, 5000));

    QTest::mouseClick(icon, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Hidden(); }, 5000));

    QTest::mouseClick(window_->超级按钮1(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Hidden(); }, 5000));
    QTest::mouseClick(icon, Qt::RightButton, Qt::NoModifier, QPoint(8, 8));
    QMenu* menu = window_->TrayMenu();
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
    // "显示窗口", the first item.
    QAction* showWindow = menu->actions().value(0);
    ASSERT_NE(showWindow, nullptr);
    EXPECT_EQ(showWindow->text(), U("显示窗口"));
    menu->hide();
    showWindow->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Hidden(); }, 5000));
}

TEST_F(WindowChromeOnDesktop, ButtonsChangeCaptionAndColourWhilePressed)
{
    SignIn();
    for (const TitleButtonLooks& c : TitleButtons()) {
        QTest::mousePress(c.button, Qt::LeftButton);
        EXPECT_EQ(c.button->text(), U(c.pressed));
        EXPECT_EQ(c.button->BackgroundColour(SuperBtn::Look::MouseOver), c.pressedColour);
        // The release clicks: the window goes to the tray.
        QTest::mouseRelease(c.button, Qt::LeftButton);
        EXPECT_EQ(c.button->text(), U(c.released));
        EXPECT_EQ(c.button->BackgroundColour(SuperBtn::Look::MouseOver), c.releasedColour);
        EXPECT_TRUE(QTest::qWaitFor([this] { return Hidden(); }, 5000));
        window_->show();
    }
}

TEST_F(WindowChromeOnDesktop, PressedCaptionStaysWhileTheButtonIsHeldOffItUntilTheRelease)
{
    // Signed in, so that a click would hide the window, not end the program.
    SignIn();
    for (const TitleButtonLooks& c : TitleButtons()) {
        SCOPED_TRACE(c.released);
        const QPoint inside = c.button->rect().center();
        const QPoint outside(inside.x(), c.button->height() + 30);
        QTest::mousePress(c.button, Qt::LeftButton, Qt::NoModifier, inside);
        for (const QPoint& to : {outside, inside, outside}) {
            // The button holds the mouse: the moves come to it wherever they are.
            QMouseEvent move(QEvent::MouseMove, to, c.button->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(c.button, &move);
            EXPECT_EQ(c.button->text(), U(c.pressed));
            EXPECT_EQ(c.button->BackgroundColour(SuperBtn::Look::MouseOver), c.pressedColour);
        }
        // Released off the button: no click, the released look.
        QTest::mouseRelease(c.button, Qt::LeftButton, Qt::NoModifier, outside);
        EXPECT_EQ(c.button->text(), U(c.released));
        EXPECT_EQ(c.button->BackgroundColour(SuperBtn::Look::MouseOver), c.releasedColour);
        QApplication::processEvents();
        EXPECT_FALSE(Hidden());
    }
}

TEST_F(WindowChromeOnDesktop, OnlyTheTitleBarTheAvatarAndTheProductAndSellerLabelsDragTheWindow)
{
    for (QWidget* control :
         {static_cast<QWidget*>(window_->编辑框1()), static_cast<QWidget*>(window_->标签3()),
          static_cast<QWidget*>(window_->超级按钮3()), static_cast<QWidget*>(window_->画板1())}) {
        control->show();
    }
    const struct {
        QWidget* control;
        bool moves;
    } cases[] = {
        {window_->图片框1(), true}, {window_->标签2(), true},    {window_->标签1(), true},
        {window_->外形框1(), true}, {window_->编辑框1(), false}, {window_->超级按钮3(), false},
        {window_->标签3(), false},  {window_->画板1(), false},
    };
    for (const auto& c : cases) {
        const QPoint before = window_->pos();
        DragOn(c.control, QPoint(30, 20));
        QApplication::processEvents();
        EXPECT_EQ(window_->pos(), c.moves ? before + QPoint(30, 20) : before)
            << c.control->objectName().toStdString();
    }
}

// Without a notification area a hidden window could not come back: the
// close button after sign-in asks the exit question instead.
TEST_F(WindowChromeOnDesktop, WithoutATrayHostCloseAfterSignInAsksTheExitQuestion)
{
    StopTrayer();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    SignIn();
    QString asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    answer.start(20);
    QTest::mouseClick(window_->超级按钮1(), Qt::LeftButton);
    EXPECT_EQ(asked, U("真的要退出程序吗？退出后将无法方便的跟踪物流了哦！"));
    EXPECT_FALSE(Hidden());
    EXPECT_EQ(window_->时钟1()->Interval(), 600000);
}

}  // namespace
