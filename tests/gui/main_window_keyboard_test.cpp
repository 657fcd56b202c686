// The main window by the keyboard alone, once the seller has signed in:
// Tab and Shift+Tab go round the order search box, its button, the status
// filter's tabs and export button, the grid and the status bar's last part
// in the order the eye reads them, the arrow keys move between the grid's
// cells, Ctrl+Tab and Ctrl+Shift+Tab between the filter's entries, and a
// window shown again has the focus in the grid, where the Menu key opens
// the row menu at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "common/show_main_window.h"
#include "common/texts.h"
#include "main_window_sandbox.h"
#include "platform/qt/qt_browser_pane.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/super_btn.h"
#include "shell/ui/main_window.h"
#include "shell/ui/status_filter_strip.h"

namespace {

class MainWindowKeyboard : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.Enter("dorvan-main-window-keyboard"));
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override
    {
        if (window_) window_->SystemMenu()->hide();
        cover_.reset();
        window_.reset();
        sandbox_.Leave();
    }

    // The window as the sign-in leaves it: the pane gone, the grid with
    // its rows and the order search in its place.
    void SignIn()
    {
        gui_test::AppendOrderRow({"1001", "买家甲", "圆通 YT1001", "运送中", "2026-12-01 10:00", "到达", ""});
        gui_test::AppendOrderRow({"1002", "买家乙", "圆通 YT1002", "已签收", "2026-12-01 11:00", "签收", ""});
        window_->超文本浏览框1()->SetVisible(false);
        window_->高级表格1()->SetVisible(true);
        window_->标签3()->SetVisible(true);
        window_->编辑框1()->SetVisible(true);
        window_->超级按钮3()->SetVisible(true);
    }

    // The window made active, as a click on it makes it.
    void Activate()
    {
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window_.get(); }, 5000));
    }

    static std::string NameOf(const QWidget* widget)
    {
        if (widget == nullptr) return "nothing";
        return std::string(widget->metaObject()->className()) + " " + widget->objectName().toStdString();
    }

    // A key pressed where the window's focus is, as the keyboard delivers
    // it to the window.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = window_->focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget of the window has the focus";
        QTest::keyClick(focus, key, modifiers);
    }

    void Tab() { Press(Qt::Key_Tab); }
    void ShiftTab() { Press(Qt::Key_Backtab, Qt::ShiftModifier); }
    QWidget* Focus() const { return window_->focusWidget(); }

    QWidget* Grid() const { return window_->高级表格1(); }
    QWidget* SearchBox() const { return window_->编辑框1(); }
    QWidget* FindButton() const { return window_->超级按钮3(); }
    QWidget* StatusButton() const { return window_->状态条1()->LastPartButton(); }
    QWidget* FilterTabs() const { return window_->StatusFilter()->Tabs(); }
    QWidget* ExportButton() const { return window_->StatusFilter()->ExportButton(); }

    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QWidget> cover_;
};

TEST_F(MainWindowKeyboard, TabAndShiftTabGoRoundTheSearchTheFilterTheGridAndTheStatusBarsButton)
{
    SignIn();
    Activate();
    ASSERT_EQ(Focus(), Grid()) << NameOf(Focus());

    const struct {
        bool back;  // Shift+Tab, else Tab
        QWidget* focus;
    } steps[] = {
        {false, StatusButton()}, {false, SearchBox()}, {false, FindButton()},  {false, FilterTabs()},
        {false, ExportButton()}, {false, Grid()},      {true, ExportButton()}, {true, FilterTabs()},
        {true, FindButton()},    {true, SearchBox()},  {true, StatusButton()}, {true, Grid()},
    };
    int number = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(++number) + ". " + (step.back ? "Shift+Tab" : "Tab") + " to " +
                     NameOf(step.focus));
        if (step.back)
            ShiftTab();
        else
            Tab();
        EXPECT_EQ(Focus(), step.focus) << NameOf(Focus());
    }
}

TEST_F(MainWindowKeyboard, CtrlTabAndCtrlShiftTabChooseTheNextAndThePreviousEntryWhileTheGridIsInSight)
{
    SignIn();
    Activate();
    StatusFilterStrip* filter = window_->StatusFilter();
    ASSERT_EQ(filter->Chosen(), 0);

    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(filter->Chosen(), 1);
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(filter->Chosen(), 0);
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(filter->Chosen(), 10);
    EXPECT_EQ(Focus(), Grid()) << NameOf(Focus());
    // The search box keeps its keys but not these.
    SearchBox()->setFocus();
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(filter->Chosen(), 0);

    // The sign-in pane brought over the grid, as signing in again brings
    // it: the same key chooses nothing.
    window_->超文本浏览框1()->SetVisible(true);
    window_->超文本浏览框1()->BringToTop();
    window_->超文本浏览框1()->setFocus();
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(filter->Chosen(), 0);
}

// The order search covers every row: an order the filter hides brings
// every row back, and is found.
TEST_F(MainWindowKeyboard, TheOrderSearchFindsAnOrderTheFilterHidesByShowingEveryRowFirst)
{
    SignIn();
    Activate();
    const int row = 高级表格1->AppendRow();
    高级表格1->SetCell(row, kOrderNumberColumn, "2001");
    高级表格1->SetCell(row, kStatusColumn, texts::kSigned);
    constexpr int kDeliveringEntry = 5;
    window_->StatusFilter()->Choose(kDeliveringEntry);
    QApplication::processEvents();
    ASSERT_FALSE(高级表格1->ShowsRow(row));

    SearchBox()->setFocus();
    QTest::keyClicks(SearchBox(), "2001");
    Press(Qt::Key_Return);

    EXPECT_EQ(window_->StatusFilter()->Chosen(), 0);
    EXPECT_TRUE(高级表格1->ShowsRow(row));
    EXPECT_EQ(高级表格1->CurrentRow(), row);
    EXPECT_EQ(Focus(), SearchBox());
}

TEST_F(MainWindowKeyboard, ArrowKeysMoveBetweenCellsAndTabLeavesTheGridWhereverTheCurrentCellIs)
{
    SignIn();
    Activate();
    ASSERT_EQ(Focus(), Grid()) << NameOf(Focus());
    高级表格1->SetCurrentCell(1, 0);

    Press(Qt::Key_Right);
    Press(Qt::Key_Down);
    EXPECT_EQ(高级表格1->CurrentRow(), 2);
    EXPECT_EQ(高级表格1->CurrentColumn(), 1);
    EXPECT_EQ(Focus(), Grid());

    Tab();
    EXPECT_EQ(Focus(), StatusButton());
    EXPECT_EQ(高级表格1->CurrentRow(), 2);
    EXPECT_EQ(高级表格1->CurrentColumn(), 1);
}

// The tray's way back, a copy refused for the same seller and a
// notification's click all show the window again through ShowMainWindow,
// wherever it was; the focus that was in the search box is in the grid,
// and the Menu key opens the row menu there.
TEST_F(MainWindowKeyboard, AWindowShownAgainHasTheFocusInTheGridWhereTheMenuKeyOpensTheRowMenu)
{
    SignIn();
    const struct {
        const char* where;
        std::function<void()> putAway;
    } cases[] = {
        {"hidden to the tray", [&] { window_->SetVisible(false); }},
        {"minimised", [&] { window_->showMinimized(); }},
        {"behind another window",
         [&] {
             cover_ = std::make_unique<QWidget>();
             cover_->setGeometry(window_->geometry());
             cover_->show();
             cover_->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(cover_.get()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        高级表格1->SetCurrentCell(2, 1);
        // The seller was typing an order number.
        for (int i = 0; i < 4 && Focus() != SearchBox(); ++i) Tab();
        ASSERT_EQ(Focus(), SearchBox());
        c.putAway();
        QApplication::processEvents();

        ShowMainWindow();
        // On this display without a window manager the window may not become
        // the active one again; the keys go to its focus widget when it is.
        EXPECT_EQ(Focus(), Grid()) << NameOf(Focus());

        Press(Qt::Key_Menu);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window_->SystemMenu()->isVisible(); }, 5000));
        window_->SystemMenu()->hide();
        QApplication::processEvents();
        cover_.reset();
    }
}

// Before sign-in the browser pane covers the window: showing it again
// leaves the hidden grid without the focus.
TEST_F(MainWindowKeyboard, BeforeSignInAWindowShownAgainGivesNoFocusToTheHiddenGrid)
{
    window_->SetVisible(false);
    QApplication::processEvents();
    ShowMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    EXPECT_FALSE(Grid()->isVisible());
    EXPECT_NE(window_->focusWidget(), Grid());
    EXPECT_TRUE(window_->超文本浏览框1()->isVisible());
}

}  // namespace
