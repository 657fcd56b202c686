// The order grid's commands on the main window, driven by the mouse and the
// keyboard: the context menu "系统" and the cells it selects, the two copy
// commands on main and continuation rows, the order search, the double-click,
// the logistics detail window against a trace service on this machine, and
// white text on the dark status colours.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/loopback_trace_server.h"
#include "actions/actions_texts.h"
#include "actions/buyer_notification.h"
#include "actions/ui/logistics_info_window.h"
#include "common/program_values.h"
#include "common/texts.h"
#include "main_window_sandbox.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/super_btn.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "shell/ui/main_window.h"
#include "tests/support/utf8_text.h"
#include "web/endpoints.h"

namespace {

using platform::GbkFromUtf8;
using platform::Text;
using test_support::HttpRequestRecord;
using test_support::U;

// One data row of the grid, in UTF-8: order number, buyer, logistics number,
// carrier and waybill, status, latest time, latest event.
struct GridRow {
    const char* cells[7];
};

constexpr const char* kSameOrder = "同上(同单多个物流编号)";
constexpr const char* kSameBuyer = "同上";

// Rows 1 to 10. Rows 2, 5 and 6 continue the order above them; 1005 stands
// on rows 8 and 10.
const GridRow kRows[] = {
    {{"1001", "买家甲", "LP001", "圆通速递 YT1001", "已发货", "2024-05-01 08:00:00", "已揽收"}},
    {{kSameOrder, kSameBuyer, "LP002", "顺丰速运 SF1002", "运送中", "2024-05-01 09:00:00", "运输中"}},
    {{"1002", "买家乙", "LP003", "中通快递 ZT1003", "已签收", "2024-05-02 10:00:00", "已签收"}},
    {{"1003", "买家丙", "LP004", "韵达快递 YD1004", "派件中", "2024-05-02 11:00:00", "派送中"}},
    {{kSameOrder, kSameBuyer, "LP005", "申通快递 ST1005", "中转仓", "2024-05-02 12:00:00", "到达中转仓"}},
    {{kSameOrder, kSameBuyer, "LP006", "百世快递 BS1006", "运送中", "2024-05-02 13:00:00", "运输中"}},
    {{"1004", "买家丁", "LP007", "圆通速递 YT1007", "已发货", "2024-05-03 08:00:00", "已揽收"}},
    {{"1005", "买家戊", "LP008", "顺丰速运 SF1008", "已拒签", "2024-05-03 09:00:00", "买家拒收"}},
    {{"1006", "买家己", "LP009", "中通快递 ZT1009", "代签收", "2024-05-03 10:00:00", "驿站代收"}},
    {{"1005", "买家庚", "LP010", "韵达快递 YD1010", "运送中", "2024-05-03 11:00:00", "运输中"}},
};
constexpr int kDataRows = sizeof kRows / sizeof kRows[0];

// A main window as the seller sees it once the orders are listed: the grid
// filled and shown, the order search shown. The browser pane's marketplace is
// a port of this machine where nothing answers; registry values go to a
// scratch folder. The send command gives up waiting for the IM client soon.
class GridCommandsOnMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        savedImWait_ = imWindowWaitLimitMs;
        imWindowWaitLimitMs = 600;
        ASSERT_TRUE(sandbox_.Enter("grid_commands"));
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);

        ASSERT_NE(高级表格1, nullptr);
        ASSERT_EQ(高级表格1->RowCount(), 1);
        for (const GridRow& row : kRows) AppendRow(row.cells);
        高级表格1->SetVisible(true);
        for (platform::Control* control :
             {static_cast<platform::Control*>(标签3), static_cast<platform::Control*>(编辑框1), 超级按钮3}) {
            control->SetVisible(true);
        }
        QApplication::processEvents();
    }

    void TearDown() override
    {
        if (window_) window_->SystemMenu()->hide();
        // The window goes while the send command's copy of the browser pane
        // still exists: the window removes the copy before its profile.
        window_.reset();
        imBrowserPane.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        imWindowWaitLimitMs = savedImWait_;
    }

    static void AppendRow(const char* const (&cells)[7])
    {
        const int row = 高级表格1->AppendRow();
        for (int column = 0; column < 7; ++column)
            高级表格1->SetCell(row, column, GbkFromUtf8(cells[column]));
    }

    platform::qt::QtGrid* View() const { return window_->高级表格1(); }
    QAbstractItemModel* Model() const { return View()->model(); }
    QMenu* Menu() const { return window_->SystemMenu(); }
    // Grid rows count the title row; the view's rows do not.
    QModelIndex IndexOf(int row, int column) const { return Model()->index(row - 1, column); }
    QPoint CentreOf(int row, int column) const { return View()->visualRect(IndexOf(row, column)).center(); }
    // A point of the viewport below the last row.
    QPoint BelowTheRows() const
    {
        const QRect last = View()->visualRect(IndexOf(高级表格1->RowCount() - 1, 0));
        return QPoint(last.center().x(), last.bottom() + 40);
    }

    // A double-click as the window system delivers it: press and release,
    // then the second press as a double-click, and its release.
    static void DoubleClickOn(QWidget* widget, const QPoint& place, Qt::MouseButton button)
    {
        QTest::mouseClick(widget, button, {}, place);
        QTest::mouseDClick(widget, button, {}, place);
        QTest::mouseRelease(widget, button, {}, place);
    }
    void DoubleClick(const QPoint& place) { DoubleClickOn(View()->viewport(), place, Qt::LeftButton); }

    void RightClick(const QPoint& place)
    {
        QTest::mouseClick(View()->viewport(), Qt::RightButton, {}, place);
    }
    void RightClickCell(int row, int column) { RightClick(CentreOf(row, column)); }

    // The menu opens one tick of 时钟2 after the release.
    bool MenuOpens()
    {
        return QTest::qWaitFor([this] { return Menu()->isVisible(); }, 3000);
    }
    // 时钟2 has ticked once it is stopped again.
    bool ContextTimerHasTicked()
    {
        return QTest::qWaitFor([] { return 时钟2->Interval() == 0; }, 3000);
    }

    void ClickMenuItem(const char* caption)
    {
        for (QAction* action : Menu()->actions()) {
            if (action->text() != U(caption)) continue;
            QTest::mouseClick(Menu(), Qt::LeftButton, {}, Menu()->actionGeometry(action).center());
            return;
        }
        ADD_FAILURE() << "no menu item " << caption;
    }

    // Types `text` into the order search box, which is emptied first.
    void TypeSearch(const char* text)
    {
        window_->编辑框1()->clear();
        QTest::keyClicks(window_->编辑框1(), QString::fromLatin1(text));
    }

    // Left as the fixture goes, after the members of a fixture made from
    // this one: a marketplace that one of them set is taken back first, and
    // the one from before the test comes back.
    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
    int savedImWait_ = 0;
};

// The view's selected cells as (grid row, column), sorted.
std::vector<std::pair<int, int>> CellsShownSelected(const QItemSelectionModel* selection)
{
    std::vector<std::pair<int, int>> cells;
    for (const QModelIndex& index : selection->selectedIndexes())
        cells.emplace_back(index.row() + 1, index.column());
    std::sort(cells.begin(), cells.end());
    return cells;
}

TEST_F(GridCommandsOnMainWindow, RightClickOnACellOpensTheMenuWithColumnsZeroToFourOfItsRowSelected)
{
    RightClickCell(7, 5);
    ASSERT_TRUE(MenuOpens());

    EXPECT_EQ(高级表格1->CurrentRow(), 7);
    EXPECT_EQ(高级表格1->CurrentColumn(), 0);
    const platform::GridStore::Selection selected = 高级表格1->SelectedCells();
    EXPECT_EQ(selected.row, 7);
    EXPECT_EQ(selected.firstColumn, 0);
    EXPECT_EQ(selected.lastColumn, 4);

    const QItemSelectionModel* shown = View()->selectionModel();
    EXPECT_EQ(shown->currentIndex(), IndexOf(7, 0));
    const std::vector<std::pair<int, int>> expected = {{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}};
    EXPECT_EQ(CellsShownSelected(shown), expected);

    EXPECT_EQ(时钟2->Interval(), 0);
    Menu()->hide();
}

TEST_F(GridCommandsOnMainWindow, RightClickOnTheTitleRowOpensTheMenuForRowOne)
{
    QHeaderView* titles = View()->horizontalHeader();
    const QPoint place(titles->sectionViewportPosition(3) + titles->sectionSize(3) / 2, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::RightButton, {}, place);
    ASSERT_TRUE(MenuOpens());

    EXPECT_EQ(高级表格1->CurrentRow(), 1);
    EXPECT_EQ(高级表格1->CurrentColumn(), 0);
    EXPECT_EQ(高级表格1->SelectedCells().row, 1);
    EXPECT_EQ(View()->selectionModel()->currentIndex(), IndexOf(1, 0));
    EXPECT_EQ(时钟2->Interval(), 0);
    Menu()->hide();
}

TEST_F(GridCommandsOnMainWindow, RightClickOutsideTheCellsWithoutACurrentCellOpensNoMenu)
{
    高级表格1->SetCurrentCell(-1, 0);
    ASSERT_EQ(高级表格1->CurrentRow(), -1);

    RightClick(BelowTheRows());
    ASSERT_TRUE(ContextTimerHasTicked());
    QApplication::processEvents();

    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_EQ(高级表格1->CurrentRow(), -1);
    EXPECT_FALSE(View()->selectionModel()->currentIndex().isValid());
}

// The ways the keyboard asks the grid for its menu: a key press as a test
// sends it, and the Menu key as X11 delivers it, a keyboard context-menu
// event followed by the key's own press.
struct MenuAsk {
    const char* how;
    std::function<void(QWidget*)> ask;
};
const MenuAsk kMenuAsks[] = {
    {"the Menu key", [](QWidget* grid) { QTest::keyClick(grid, Qt::Key_Menu); }},
    {"Shift+F10", [](QWidget* grid) { QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier); }},
    {"the Menu key as X11 sends it",
     [](QWidget* grid) {
         const QPoint middle = grid->rect().center();
         QContextMenuEvent event(QContextMenuEvent::Keyboard, middle, grid->mapToGlobal(middle));
         QApplication::sendEvent(grid, &event);
         QTest::keyClick(grid, Qt::Key_Menu);
     }},
};

TEST_F(GridCommandsOnMainWindow, MenuKeyAndShiftF10OpenTheMenuOnceBelowTheRowWithColumnsZeroToFourSelected)
{
    window_->activateWindow();
    // The mouse far from the row.
    QCursor::setPos(window_->mapToGlobal(QPoint(window_->width() - 10, window_->height() - 10)));
    for (const MenuAsk& ask : kMenuAsks) {
        SCOPED_TRACE(ask.how);
        // The seller clicks a cell of row 3 and goes down a row with the keys.
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CentreOf(3, 5));
        QTest::keyClick(View(), Qt::Key_Down);
        ASSERT_EQ(高级表格1->CurrentRow(), 4);
        ASSERT_EQ(高级表格1->CurrentColumn(), 5);
        QSignalSpy openings(Menu(), &QMenu::aboutToShow);

        ask.ask(View());
        ASSERT_TRUE(MenuOpens());
        ASSERT_TRUE(ContextTimerHasTicked());
        QApplication::processEvents();

        EXPECT_EQ(openings.count(), 1);
        EXPECT_EQ(QApplication::activePopupWidget(), Menu());
        EXPECT_EQ(高级表格1->CurrentRow(), 4);
        EXPECT_EQ(高级表格1->CurrentColumn(), 0);
        const std::vector<std::pair<int, int>> row4 = {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}};
        EXPECT_EQ(CellsShownSelected(View()->selectionModel()), row4);
        // Just below the row's first cell, wherever the mouse is.
        const QRect cell = View()->visualRect(IndexOf(4, 0));
        EXPECT_EQ(Menu()->pos(),
                  View()->viewport()->mapToGlobal(QPoint(cell.left(), cell.top() + cell.height())));

        Menu()->hide();
        QApplication::processEvents();
    }
}

TEST_F(GridCommandsOnMainWindow, KeysChooseAnItemOfTheMenuTheKeyboardOpened)
{
    const struct {
        int downs;  // presses of Down before Return; separators are passed over
        const char* clipboard;
        const char* message;
    } cases[] = {
        {2, "1003", "订单编号：1003 已复制！"},
        {3, "买家丙", "买家名称：买家丙 已复制！"},
    };
    window_->activateWindow();
    for (const MenuAsk& ask : kMenuAsks) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ask.how) + ", Down " + std::to_string(c.downs) + " times");
            // Row 5 continues the order of row 4.
            QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CentreOf(5, 3));
            ASSERT_TRUE(platform::SetClipboardText("clipboard before the menu"));

            ask.ask(View());
            ASSERT_TRUE(MenuOpens());
            QWidget* const menu = QApplication::activePopupWidget();
            ASSERT_EQ(menu, Menu());
            for (int i = 0; i < c.downs; ++i) QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
            QApplication::processEvents();

            EXPECT_FALSE(Menu()->isVisible());
            EXPECT_EQ(platform::ClipboardText(), GbkFromUtf8(c.clipboard));
            EXPECT_EQ(状态条1->PartText(platform::kMessagePart), GbkFromUtf8(c.message));
        }
    }
}

TEST_F(GridCommandsOnMainWindow, MenuKeyAndShiftF10OpenTheMenuOnlyOnceARowIsCurrent)
{
    // The focus first: a view taking it without a current cell makes its
    // first cell current.
    window_->activateWindow();
    View()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return View()->hasFocus(); }, 3000));
    for (const MenuAsk& ask : kMenuAsks) {
        SCOPED_TRACE(ask.how);
        高级表格1->SetCurrentCell(-1, 0);
        QSignalSpy openings(Menu(), &QMenu::aboutToShow);

        ask.ask(View());
        ASSERT_TRUE(ContextTimerHasTicked());
        QApplication::processEvents();
        EXPECT_EQ(openings.count(), 0);
        EXPECT_FALSE(Menu()->isVisible());
        EXPECT_EQ(高级表格1->CurrentRow(), -1);

        // The same keys once the seller has gone to a row.
        QTest::keyClick(View(), Qt::Key_Home);
        ASSERT_EQ(高级表格1->CurrentRow(), 1);
        ask.ask(View());
        EXPECT_TRUE(MenuOpens());
        Menu()->hide();
        QApplication::processEvents();
    }
}

TEST_F(GridCommandsOnMainWindow, CopyCommandsTakeTheOrderAndBuyerOfTheRowsOrder)
{
    const struct {
        const char* what;
        int row;
        bool rowOneBuyerIsSame;  // row 1 holds "同上" in column 1 itself
        const char* order;
        const char* buyer;
    } cases[] = {
        {"a main row", 3, false, "1002", "买家乙"},
        {"a continuation row", 2, false, "1001", "买家甲"},
        {"the second of two continuation rows", 6, false, "1003", "买家丙"},
        {"a main row below continuation rows", 7, false, "1004", "买家丁"},
        {"row 1 holding 同上", 1, true, "1001", "同上"},
        {"a continuation row under row 1 holding 同上", 2, true, "1001", "同上"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        高级表格1->SetCell(1, 1, GbkFromUtf8(c.rowOneBuyerIsSame ? kSameBuyer : kRows[0].cells[1]));

        RightClickCell(c.row, 3);
        ASSERT_TRUE(MenuOpens());
        ClickMenuItem("复制订单编号");
        EXPECT_EQ(platform::ClipboardText(), GbkFromUtf8(c.order));
        EXPECT_EQ(状态条1->PartText(platform::kMessagePart),
                  GbkFromUtf8((std::string("订单编号：") + c.order + " 已复制！").c_str()));
        EXPECT_FALSE(Menu()->isVisible());

        RightClickCell(c.row, 3);
        ASSERT_TRUE(MenuOpens());
        ClickMenuItem("复制买家名称");
        EXPECT_EQ(platform::ClipboardText(), GbkFromUtf8(c.buyer));
        EXPECT_EQ(状态条1->PartText(platform::kMessagePart),
                  GbkFromUtf8((std::string("买家名称：") + c.buyer + " 已复制！").c_str()));
        Menu()->hide();
    }
}

TEST_F(GridCommandsOnMainWindow, OrderSearchMakesTheFirstExactMatchCurrentByButtonAndByEnter)
{
    const struct {
        const char* typed;
        int row;  // the current row afterwards
        int column;
    } cases[] = {
        {"1002", 3, 0}, {"1004", 7, 0}, {"1005", 8, 0},  // also on row 10: the upper row
        {"100", 4, 6},                                   // the start of a number is no match
        {"", 4, 6},
    };
    const struct {
        const char* how;
        std::function<void(MainWindow&)> search;
    } triggers[] = {
        {"查找订单 clicked", [](MainWindow& w) { QTest::mouseClick(w.超级按钮3(), Qt::LeftButton); }},
        {"Enter pressed", [](MainWindow& w) { QTest::keyClick(w.编辑框1(), Qt::Key_Return); }},
    };
    for (const auto& trigger : triggers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(trigger.how) + " for \"" + c.typed + "\"");
            高级表格1->SetCurrentCell(4, 6);
            TypeSearch(c.typed);
            trigger.search(*window_);
            EXPECT_EQ(高级表格1->CurrentRow(), c.row);
            EXPECT_EQ(高级表格1->CurrentColumn(), c.column);
            EXPECT_EQ(View()->selectionModel()->currentIndex(), IndexOf(c.row, c.column));
        }
    }
}

// Numbers are pasted with blanks around them, or copied in groups.
TEST_F(GridCommandsOnMainWindow, OrderSearchIgnoresBlanksInTheNumberAndSaysWhenNoOrderMatches)
{
    const Text before = "status before the search";
    const struct {
        const char* typed;  // as pasted into the box
        int row;            // the current row afterwards; 4: unchanged
        const char* message;
    } cases[] = {
        {" 1002", 3, nullptr},
        {"1002 ", 3, nullptr},
        {"1002\t", 3, nullptr},
        {"\t 1004 \t", 7, nullptr},
        {"  1005\t", 8, nullptr},
        {"10 02", 3, nullptr},
        {"1 0\t0 4", 7, nullptr},
        {"10\u300005", 8, nullptr},  // the full-width space
        {"\u30001006\u3000", 9, nullptr},
        {"100", 4, "未找到订单：100"},
        {" \t9999\t ", 4, "未找到订单：9999"},
        {"99\u3000 99", 4, "未找到订单：9999"},
        {"\t", 4, nullptr},  // an empty box: no order asked for
        {"\u3000 ", 4, nullptr},
        {"", 4, nullptr},
    };
    const struct {
        const char* how;
        std::function<void(MainWindow&)> search;
    } triggers[] = {
        {"查找订单 clicked", [](MainWindow& w) { QTest::mouseClick(w.超级按钮3(), Qt::LeftButton); }},
        {"Enter pressed", [](MainWindow& w) { QTest::keyClick(w.编辑框1(), Qt::Key_Return); }},
    };
    for (const auto& trigger : triggers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(trigger.how) + " for \"" + c.typed + "\"");
            高级表格1->SetCurrentCell(4, 6);
            状态条1->SetPartText(platform::kMessagePart, before);
            window_->编辑框1()->setText(QString::fromUtf8(c.typed));

            trigger.search(*window_);

            EXPECT_EQ(高级表格1->CurrentRow(), c.row);
            EXPECT_EQ(高级表格1->CurrentColumn(), c.row == 4 ? 6 : 0);
            EXPECT_EQ(状态条1->PartText(platform::kMessagePart),
                      c.message != nullptr ? GbkFromUtf8(c.message) : before);
            EXPECT_EQ(状态条1->PartText(platform::kCaptionPart), GbkFromUtf8("当前状态"));
        }
    }
}

// The line of a search that found nothing no longer stands once a search
// finds the order; other messages stay.
TEST_F(GridCommandsOnMainWindow, AFoundOrderClearsTheNotFoundLineOfAnEarlierSearch)
{
    const struct {
        const char* standing;
        const char* typed;
        const char* after;
    } cases[] = {
        {"未找到订单：9999", "1002", ""},
        {"未找到订单：9999", "8888", "未找到订单：8888"},
        {"未找到订单：9999", "", "未找到订单：9999"},
        {"订单编号：1001 已复制！", "1002", "订单编号：1001 已复制！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.standing) + " then \"" + c.typed + "\"");
        状态条1->SetPartText(platform::kMessagePart, GbkFromUtf8(c.standing));
        TypeSearch(c.typed);
        QTest::mouseClick(window_->超级按钮3(), Qt::LeftButton);
        EXPECT_EQ(状态条1->PartText(platform::kMessagePart), GbkFromUtf8(c.after));
    }
}

// The row selected before is not the answer: a search that finds nothing
// takes its highlight away, and the current cell stays where it was.
TEST_F(GridCommandsOnMainWindow, ASearchThatFindsNothingLeavesNoRowHighlighted)
{
    const struct {
        const char* typed;
        int selectedRow;  // -1: none
    } cases[] = {
        {"9999", -1}, {"1004", 7}, {"", 4},  // an empty box asks nothing: the grid stays as it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CentreOf(4, 1));
        ASSERT_EQ(高级表格1->SelectedCells().row, 4);
        TypeSearch(c.typed);
        QTest::keyClick(window_->编辑框1(), Qt::Key_Return);
        QApplication::processEvents();

        EXPECT_EQ(高级表格1->SelectedCells().row, c.selectedRow);
        EXPECT_EQ(CellsShownSelected(View()->selectionModel()).empty(), c.selectedRow == -1);
        const int currentRow = c.selectedRow == 7 ? 7 : 4;
        EXPECT_EQ(高级表格1->CurrentRow(), currentRow);
        EXPECT_EQ(View()->selectionModel()->currentIndex().row() + 1, currentRow);
    }
}

// The colour the grid paints at the top left corner of a cell, as #rrggbb.
std::string PaintedColourOf(QTableView* view, const QModelIndex& index)
{
    const QImage image = view->viewport()->grab().toImage();
    const QPoint corner = view->visualRect(index).topLeft() + QPoint(2, 2);
    return QColor(image.pixel(corner * image.devicePixelRatio())).name().toStdString();
}

// The cells an assistive technology reads as selected, as (grid row, column), sorted.
std::vector<std::pair<int, int>> CellsAnnouncedSelected(QTableView* view)
{
    std::vector<std::pair<int, int>> cells;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    if (table == nullptr || table->tableInterface() == nullptr) return cells;
    for (QAccessibleInterface* cell : table->tableInterface()->selectedCells()) {
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        if (place == nullptr || !cell->state().selected) continue;
        cells.emplace_back(place->rowIndex() + 1, place->columnIndex());
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

TEST_F(GridCommandsOnMainWindow, OrderSearchSelectsTheFoundRowVisiblyWhileTheFocusStaysInTheSearchBox)
{
    const struct {
        const char* how;
        std::function<void(MainWindow&)> search;
    } triggers[] = {
        {"查找订单 clicked", [](MainWindow& w) { QTest::mouseClick(w.超级按钮3(), Qt::LeftButton); }},
        {"Enter pressed", [](MainWindow& w) { QTest::keyClick(w.编辑框1(), Qt::Key_Return); }},
    };
    window_->activateWindow();
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(trigger.how);
        // Row 4 was clicked before: its cell is the one selected.
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CentreOf(4, 1));
        ASSERT_EQ(高级表格1->SelectedCells().row, 4);
        window_->编辑框1()->setFocus();
        TypeSearch("1004");

        trigger.search(*window_);
        QApplication::processEvents();

        const platform::GridStore::Selection selected = 高级表格1->SelectedCells();
        EXPECT_EQ(selected.row, 7);
        EXPECT_EQ(selected.firstColumn, 0);
        EXPECT_EQ(selected.lastColumn, 4);
        const std::vector<std::pair<int, int>> row7 = {{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}};
        EXPECT_EQ(CellsShownSelected(View()->selectionModel()), row7);
        EXPECT_EQ(CellsAnnouncedSelected(View()), row7);

        // The focus stays where the seller typed; the found row is painted
        // in the selection's colour all the same, the row clicked before no
        // longer.
        EXPECT_FALSE(View()->hasFocus());
        const std::string highlight =
            View()->palette().color(QPalette::Active, QPalette::Highlight).name().toStdString();
        for (int column = 0; column <= 4; ++column) {
            if (View()->isColumnHidden(column)) continue;
            EXPECT_EQ(PaintedColourOf(View(), IndexOf(7, column)), highlight) << "column " << column;
        }
        EXPECT_NE(PaintedColourOf(View(), IndexOf(7, 5)), highlight);
        EXPECT_NE(PaintedColourOf(View(), IndexOf(4, 1)), highlight);
    }
}

TEST_F(GridCommandsOnMainWindow, OrderSearchScrollsTheFoundRowIntoView)
{
    for (int i = kDataRows + 1; i <= 100; ++i) {
        const std::string order = std::to_string(9000 + i);
        const char* const cells[7] = {order.c_str(), "买家", "LP", "", "", "", ""};
        AppendRow(cells);
    }
    ASSERT_EQ(高级表格1->RowCount(), 101);
    QApplication::processEvents();

    const struct {
        const char* how;
        std::function<void(MainWindow&)> search;
    } triggers[] = {
        {"查找订单 clicked", [](MainWindow& w) { QTest::mouseClick(w.超级按钮3(), Qt::LeftButton); }},
        {"Enter pressed", [](MainWindow& w) { QTest::keyClick(w.编辑框1(), Qt::Key_Return); }},
    };
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(trigger.how);
        高级表格1->SetCurrentCell(1, 0);
        View()->scrollToTop();
        QApplication::processEvents();
        const QRect viewport = View()->viewport()->rect();
        ASSERT_FALSE(View()->visualRect(IndexOf(97, 0)).intersects(viewport));

        TypeSearch("9097");
        trigger.search(*window_);
        QApplication::processEvents();
        EXPECT_EQ(高级表格1->CurrentRow(), 97);
        EXPECT_EQ(高级表格1->CurrentColumn(), 0);
        EXPECT_TRUE(View()->visualRect(IndexOf(97, 0)).intersects(viewport));
    }
}

TEST_F(GridCommandsOnMainWindow, DoubleClickWithoutACurrentRowDoesNothing)
{
    const Text sentinel = "clipboard before the double-click";
    const Text status = "status before the double-click";
    const struct {
        const char* what;
        std::function<void()> doubleClick;
    } cases[] = {
        {"below the rows", [this] { DoubleClick(BelowTheRows()); }},
        // The grid's own double-click event, as a click that made no row current.
        {"the grid's double-click event", [this] { View()->OnDoubleClick(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        高级表格1->SetCurrentCell(-1, 0);
        ASSERT_TRUE(platform::SetClipboardText(sentinel));
        状态条1->SetPartText(platform::kMessagePart, status);

        c.doubleClick();
        QApplication::processEvents();

        EXPECT_EQ(高级表格1->CurrentRow(), -1);
        EXPECT_EQ(imBrowserPane, nullptr);
        EXPECT_EQ(platform::ClipboardText(), sentinel);
        EXPECT_EQ(状态条1->PartText(platform::kMessagePart), status);
    }
}

TEST_F(GridCommandsOnMainWindow, DoubleClickOnAContinuationRowSendsItsOwnParcelForTheMainRowsBuyer)
{
    platform::SetClipboardText("clipboard before the double-click");

    DoubleClick(CentreOf(5, 3));

    EXPECT_EQ(高级表格1->CurrentRow(), 5);
    EXPECT_NE(imBrowserPane, nullptr);
    EXPECT_EQ(
        platform::ClipboardText(),
        GbkFromUtf8("订单编号：1003，快递单号：申通快递 ST1005，最后状态：2024-05-02 12:00:00,到达中转仓"));
    EXPECT_EQ(状态条1->PartText(platform::kMessagePart),
              GbkFromUtf8("买家：买家丙 的快递信息已经复制，可粘贴并发送信息给买家。"));
}

TEST_F(GridCommandsOnMainWindow, OnlyALeftDoubleClickAnywhereOnTheGridButATitlesEdgeSendsTheCurrentRow)
{
    // Row 4: order 1003 of 买家丙.
    const Text row4Summary =
        GbkFromUtf8("订单编号：1003，快递单号：韵达快递 YD1004，最后状态：2024-05-02 11:00:00,派送中");
    const Text sentinel = "clipboard before the double-click";
    QHeaderView* titles = View()->horizontalHeader();
    const QPoint title(titles->sectionViewportPosition(3) + titles->sectionSize(3) / 2, titles->height() / 2);
    const QPoint titleEdge(titles->sectionViewportPosition(3) + titles->sectionSize(3) - 1,
                           titles->height() / 2);
    const struct {
        const char* what;
        std::function<void()> doubleClick;
        bool sends;
    } cases[] = {
        {"left, below the rows", [this] { DoubleClick(BelowTheRows()); }, true},
        {"left, on the title row", [&] { DoubleClickOn(titles->viewport(), title, Qt::LeftButton); }, true},
        {"left, on a cell of the current row", [this] { DoubleClick(CentreOf(4, 5)); }, true},
        {"middle, on a cell of the current row",
         [this] { DoubleClickOn(View()->viewport(), CentreOf(4, 5), Qt::MiddleButton); }, false},
        {"middle, below the rows",
         [this] { DoubleClickOn(View()->viewport(), BelowTheRows(), Qt::MiddleButton); }, false},
        // That fits the column to its texts instead.
        {"left, on the edge of a title",
         [&] { DoubleClickOn(titles->viewport(), titleEdge, Qt::LeftButton); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        高级表格1->SetCurrentCell(4, 6);
        ASSERT_TRUE(platform::SetClipboardText(sentinel));
        状态条1->SetPartText(platform::kMessagePart, "status before the double-click");

        c.doubleClick();
        QApplication::processEvents();

        EXPECT_EQ(高级表格1->CurrentRow(), 4);
        EXPECT_EQ(platform::ClipboardText(), c.sends ? row4Summary : sentinel);
        EXPECT_EQ(状态条1->PartText(platform::kMessagePart),
                  c.sends ? GbkFromUtf8("买家：买家丙 的快递信息已经复制，可粘贴并发送信息给买家。")
                          : Text("status before the double-click"));
    }
}

TEST_F(GridCommandsOnMainWindow, DarkBackgroundsGetWhiteTextAndLightOnesKeepTheirs)
{
    const struct {
        platform::ColourRef colour;
        bool white;
    } cases[] = {
        {0xFF0000, true},   // blue
        {0xFF8080, false},  // light blue
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        高级表格1->SetBackground(4, 0, 6, c.colour);
        QApplication::processEvents();
        for (int column = 0; column < 7; ++column) {
            const QVariant foreground = Model()->data(IndexOf(4, column), Qt::ForegroundRole);
            if (c.white) {
                EXPECT_EQ(foreground.value<QBrush>(), QBrush(Qt::white)) << "column " << column;
            } else {
                EXPECT_EQ(foreground.value<QBrush>(), QBrush(Qt::black)) << "column " << column;
            }
        }
        // The row next to it was never coloured.
        EXPECT_FALSE(Model()->data(IndexOf(3, 0), Qt::ForegroundRole).isValid());
    }
}

// The trace reply: two waybills and three events, in code page 936 as the
// trace service sends it.
const char kTraceReply[] = R"(jsonp43({"data":[{"mailNo":"YT1001","cpName":"圆通速递","fullTraceDetail":[)"
                           R"({"action":"GOT","time":"2024-05-01 08:00:00","desc":"已揽收"},)"
                           R"({"action":"TRANSPORT","time":"2024-05-01 12:00:00","desc":"运输中"}]},)"
                           R"({"mailNo":"SF2002","cpName":"顺丰速运","fullTraceDetail":[)"
                           R"({"action":"SIGNED","time":"2024-05-02 09:30:00","desc":"已签收"}]}]}))";

// The detail text of kTraceReply for a row whose column 0 holds `orderCell`,
// in UTF-8 with CR LF line ends.
std::string TraceTextFor(const std::string& orderCell)
{
    const std::string events =
        "2024-05-01 08:00:00,已揽收\r\n"
        "2024-05-01 12:00:00,运输中\r\n"
        "2024-05-02 09:30:00,已签收\r\n";
    return "订单编号：" + orderCell + " 圆通速递：YT1001\r\n" + events + "\r\n" + "订单编号：" + orderCell +
           " 顺丰速运：SF2002\r\n" + events + "\r\n" + "以上是所有运送信息。";
}

// The main window with the trace service of its marketplace served by a
// small HTTP server of this test on 127.0.0.1; the window is built first, so
// that the browser pane keeps its marketplace where nothing answers.
class LogisticsInfoWindowOnMainWindow : public GridCommandsOnMainWindow {
protected:
    void SetUp() override
    {
        GridCommandsOnMainWindow::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(server_.Port(), 0);
        server_.ServeAsMarketplace();
        SetReply(kTraceReply);
    }

    void SetReply(const std::string& utf8) { server_.SetReply(GbkFromUtf8(utf8)); }

    std::vector<HttpRequestRecord> TraceRequests() const { return server_.TraceRequests(); }

    // Runs the context menu's "查看快递信息" (modal; returns once the window
    // is closed) and hands the window to `act` once it is shown.
    void RunShowLogisticsInfo(const std::function<void(LogisticsInfoWindow&)>& act, bool* opened)
    {
        *opened = false;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* shown = qobject_cast<LogisticsInfoWindow*>(QApplication::activeModalWidget());
            if (shown == nullptr || !shown->isVisible() || *opened) return;
            *opened = true;
            driver.stop();
            act(*shown);
        });
        driver.start();
        ShowLogisticsInfo();
        driver.stop();
    }

    test_support::LoopbackTraceServer server_;
};

TEST_F(LogisticsInfoWindowOnMainWindow, ShowsTheWholeTraceOfTheCurrentRowsLogisticsNumber)
{
    const struct {
        const char* what;
        int row;
        std::string reply;
        std::string text;  // UTF-8, CR LF
    } cases[] = {
        {"a main row", 3, kTraceReply, TraceTextFor("1002")},
        {"a continuation row", 5, kTraceReply, TraceTextFor(kSameOrder)},
        {"an empty reply", 3, "", "以上是所有运送信息。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetReply(c.reply);
        高级表格1->SetCurrentCell(c.row, 0);
        const size_t before = TraceRequests().size();

        LogisticsInfoWindow window(window_.get());

        const std::vector<HttpRequestRecord> requests = TraceRequests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().target,
                  std::string("/call/query_trace.do?callback=jsonp43&dimension=ORDER_CODE&orderCode=") +
                      kRows[c.row - 1].cells[2]);
        EXPECT_EQ(requests.back().Header("Host"), "trace.market.localhost:" + std::to_string(server_.Port()));

        EXPECT_EQ(window.TraceText(), GbkFromUtf8(c.text));
        QString shown = QString::fromUtf8(c.text.c_str());
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(window.编辑框1()->toPlainText(), shown);
        EXPECT_TRUE(window.编辑框1()->isReadOnly());
    }
}

TEST_F(LogisticsInfoWindowOnMainWindow, WindowHasItsCaptionPlaceAndControls)
{
    高级表格1->SetCurrentCell(3, 0);
    LogisticsInfoWindow window(window_.get());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), U("物流信息"));
    EXPECT_EQ(window.parentWidget(), window_.get());
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.pos(), QPoint(50, 50));
    EXPECT_EQ(window.size(), QSize(612, 682));
    EXPECT_EQ(window.编辑框1()->geometry(), QRect(8, 8, 592, 600));
    EXPECT_EQ(window.按钮1()->geometry(), QRect(168, 616, 120, 32));
    EXPECT_EQ(window.按钮2()->geometry(), QRect(344, 616, 72, 32));
    EXPECT_EQ(window.按钮1()->text(), U("复制全部信息"));
    EXPECT_EQ(window.按钮2()->text(), U("关闭"));
}

TEST_F(LogisticsInfoWindowOnMainWindow, CopyAllPutsTheWholeTextWithCrLfOnTheClipboard)
{
    高级表格1->SetCurrentCell(3, 0);
    LogisticsInfoWindow window(window_.get());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    platform::SetClipboardText("clipboard before the copy");

    QTest::mouseClick(window.按钮1(), Qt::LeftButton);

    EXPECT_EQ(platform::ClipboardText(), window.TraceText());
    EXPECT_EQ(platform::ClipboardText(), GbkFromUtf8(TraceTextFor("1002")));
    EXPECT_EQ(状态条1->PartText(platform::kMessagePart), GbkFromUtf8("全部信息已经复制！"));
    EXPECT_TRUE(window.isVisible());
    window.close();
}

TEST_F(LogisticsInfoWindowOnMainWindow, ClosingTheWindowAnyWayShowsTheWelcomeGreeting)
{
    const struct {
        const char* what;
        std::function<void(LogisticsInfoWindow&)> close;
    } cases[] = {
        {"关闭 clicked", [](LogisticsInfoWindow& w) { QTest::mouseClick(w.按钮2(), Qt::LeftButton); }},
        {"the close box", [](LogisticsInfoWindow& w) { w.close(); }},
        {"Escape pressed", [](LogisticsInfoWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        高级表格1->SetCurrentCell(3, 0);
        状态条1->SetPartText(platform::kMessagePart, "status before the window");
        QString shownText;
        Text statusWhileOpen;
        bool opened = false;

        RunShowLogisticsInfo(
            [&](LogisticsInfoWindow& window) {
                shownText = window.编辑框1()->toPlainText();
                statusWhileOpen = 状态条1->PartText(platform::kMessagePart);
                c.close(window);
            },
            &opened);

        ASSERT_TRUE(opened);
        EXPECT_TRUE(shownText.startsWith(U("订单编号：1002 圆通速递：YT1001\n")));
        EXPECT_EQ(statusWhileOpen, "status before the window");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(状态条1->PartText(platform::kMessagePart), texts::kDorvanWelcomeGreeting);
    }
}

TEST_F(LogisticsInfoWindowOnMainWindow, WithoutACurrentRowNoWindowOpens)
{
    高级表格1->SetCurrentCell(-1, 0);
    状态条1->SetPartText(platform::kMessagePart, "status before");
    bool opened = false;

    RunShowLogisticsInfo([](LogisticsInfoWindow& window) { window.close(); }, &opened);

    EXPECT_FALSE(opened);
    EXPECT_TRUE(TraceRequests().empty());
    EXPECT_EQ(状态条1->PartText(platform::kMessagePart), "status before");
}

}  // namespace
