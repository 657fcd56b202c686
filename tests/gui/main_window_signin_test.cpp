// What the main window hands the sign-in: its browser pane with the login
// page driver's handlers, its controls behind the program-wide values, the
// pane's place in front of the grid but behind the title and status bars,
// and the refresh timer's tick; all of it withdrawn with the window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QWebEngineView>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/program_values.h"
#include "main_window_sandbox.h"
#include "platform/browser_pane.h"
#include "platform/grid_store.h"
#include "platform/qt/qt_browser_pane.h"
#include "platform/qt/qt_drawing_board.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/shape_box.h"
#include "platform/registry.h"
#include "platform/window_controls.h"
#include "shell/ui/main_window.h"
#include "web/endpoints.h"

namespace {

class MainWindowSignInTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.Enter("main_window_signin"));
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override
    {
        window_.reset();
        sandbox_.Leave();
    }

    // Position among the window's children: later ones are in front.
    int StackIndex(QWidget* widget) const { return window_->children().indexOf(widget); }

    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowSignInTest, ControlsAreHandedOverAndWithdrawn)
{
    ASSERT_NE(超文本浏览框1, nullptr);
    EXPECT_TRUE(超文本浏览框1->OnBeforeNavigate);
    EXPECT_TRUE(超文本浏览框1->OnDownloadComplete);
    EXPECT_TRUE(超文本浏览框1->OnNewWindow);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_NE(高级表格1, nullptr);
    ASSERT_NE(图片框1, nullptr);
    ASSERT_NE(标签1, nullptr);
    ASSERT_NE(标签3, nullptr);
    ASSERT_NE(编辑框1, nullptr);
    ASSERT_NE(超级按钮3, nullptr);
    ASSERT_NE(画板1, nullptr);

    // Each value works on its own widget.
    高级表格1->SetVisible(true);
    EXPECT_FALSE(window_->高级表格1()->isHidden());
    标签1->SetText(platform::GbkFromUtf8("演示小店"));
    EXPECT_EQ(window_->标签1()->text(), QStringLiteral("演示小店"));
    mainWindow->SetCaption(platform::GbkFromUtf8("演示小店"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("演示小店"));
    for (platform::Control* control :
         {static_cast<platform::Control*>(标签3), static_cast<platform::Control*>(编辑框1), 超级按钮3})
        EXPECT_FALSE(control->IsVisible());
    EXPECT_FALSE(画板1->IsVisible());
    超文本浏览框1->SetVisible(false);
    EXPECT_TRUE(window_->超文本浏览框1()->isHidden());

    window_.reset();
    EXPECT_EQ(超文本浏览框1, nullptr);
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(高级表格1, nullptr);
    EXPECT_EQ(图片框1, nullptr);
    EXPECT_EQ(标签1, nullptr);
    EXPECT_EQ(标签3, nullptr);
    EXPECT_EQ(编辑框1, nullptr);
    EXPECT_EQ(超级按钮3, nullptr);
    EXPECT_EQ(画板1, nullptr);
}

TEST_F(MainWindowSignInTest, PaneInFrontOfTheGridStaysBehindTitleAndStatusBars)
{
    QWidget* pane = window_->超文本浏览框1();
    QWidget* grid = window_->高级表格1();
    EXPECT_LT(StackIndex(pane), StackIndex(grid));

    超文本浏览框1->BringToTop();
    EXPECT_GT(StackIndex(pane), StackIndex(grid));
    EXPECT_LT(StackIndex(pane), StackIndex(window_->外形框1()));
    EXPECT_LT(StackIndex(pane), StackIndex(window_->状态条1()));

    超文本浏览框1->SendToBottom();
    EXPECT_LT(StackIndex(pane), StackIndex(grid));
}

TEST_F(MainWindowSignInTest, RefreshTimerTickRunsTheRefresh)
{
    // Without a database the tick's watch does nothing; the tick itself
    // stops the timer and arms it again with the 10-minute interval.
    window_->时钟1()->SetInterval(20);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window_->时钟1()->Interval() == 600000; }, 5000));
}

}  // namespace
