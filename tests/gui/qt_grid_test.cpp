// The order grid's view: titles, widths and colours from the store, worker
// writes repainted on the user-interface thread, the current cell kept in
// agreement both ways, and changed rows in bold until the user chooses them.
#include "platform/qt/qt_grid.h"
#include "common/grid_columns.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QThread>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/grid_store.h"
#include "platform/text.h"

namespace {

using platform::GbkFromUtf8;
using platform::GridStore;

// The seven column titles, written into store row 0 by SetUp; the tests compare them with the
// header, so their order is the column order.
const char* const kTitles[] = {"订单编号", "买家名称",     "物流编号",    "快递单号",
                               "物流状态", "最新更新时间", "最新物流信息"};
// Widths in the same column order; column 2's 0 hides it. The first six sum to 680, the figure the
// last column's fill is checked against.
const int kWidths[] = {140, 150, 0, 190, 60, 140, 480};

// Each test gets a fresh grid holding a title row and five data rows, shown and exposed, so
// geometry such as visualRect and grabs reflect real layout.
class GridView : public testing::Test {
protected:
    void SetUp() override
    {
        // Store row 0 is the title row, so titles go there rather than into a data row.
        for (int c = 0; c < 7; ++c) store.SetCell(0, c, GbkFromUtf8(kTitles[c]));
        for (int c = 0; c < 7; ++c) store.SetColumnWidth(c, kWidths[c]);
        // AppendRow returns the new row's number, 1 to 5 here, which names the rows
        // "order1".."order5" and "买家1".."买家5".
        for (int i = 1; i <= 5; ++i) {
            const int row = store.AppendRow();
            store.SetCell(row, 0, "order" + std::to_string(i));
            store.SetCell(row, 1, GbkFromUtf8("买家") + std::to_string(i));
        }
        // A fixed size keeps the last column's fill width and which rows are visible the same on
        // every run.
        view->resize(1182, 640);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The model is taken only once the view exists and is shown; it stays null before SetUp.
        model = view->model();
    }

    // Store rows count the title row as 0, but the model holds only data rows, so store row r is
    // model row r - 1; Index(2, 4) is model row 1, column 4.
    QModelIndex Index(int storeRow, int column) const { return model->index(storeRow - 1, column); }

    // Worker-thread changes arrive through queued calls.
    static void ProcessEvents()
    {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    // The grid is its own store.
    std::unique_ptr<platform::qt::QtGrid> view = std::make_unique<platform::qt::QtGrid>(kGridColumnCount);
    GridStore& store = *view;
    // Set at the end of SetUp.
    QAbstractItemModel* model = nullptr;
};

TEST_F(GridView, ShowsTheTitleRowAsHeaderAndDataRowsBelow)
{
    // Five model rows for six store rows: the title row becomes the header.
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(kTitles[c]));
    }
    EXPECT_EQ(model->data(Index(1, 0)).toString(), "order1");
    EXPECT_EQ(model->data(Index(5, 1)).toString(), QString::fromUtf8("买家5"));
    EXPECT_FALSE(view->verticalHeader()->isVisible());
    EXPECT_TRUE(view->horizontalHeader()->isVisible());
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Titles written after the view exists are shown too.
    QSignalSpy titles(model, &QAbstractItemModel::headerDataChanged);
    store.SetCell(0, 6, GbkFromUtf8("备注"));
    // One headerDataChanged for one title; its arguments are orientation, first and last, so
    // element 1 is the first section changed, 6.
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles[0][1].toInt(), 6);
    EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), QString::fromUtf8("备注"));
}

TEST_F(GridView, ColumnWidthsFollowTheStoreAndWidthZeroHides)
{
    for (int c = 0; c < 7; ++c) {
        // Only column 2 has width 0, so only it should be hidden.
        EXPECT_EQ(view->isColumnHidden(c), kWidths[c] == 0) << c;
        // The last column is skipped here because it stretches, checked on its own below.
        if (kWidths[c] > 0 && c < 6) {
            EXPECT_EQ(view->columnWidth(c), kWidths[c]) << c;
        }
    }
    // The last column fills what the others leave.
    EXPECT_EQ(view->columnWidth(6), std::max(kWidths[6], view->viewport()->width() - 680));
    // Setting a width of 0 later still hides, and a positive width unhides a hidden column.
    store.SetColumnWidth(5, 0);
    store.SetColumnWidth(2, 77);
    EXPECT_TRUE(view->isColumnHidden(5));
    EXPECT_FALSE(view->isColumnHidden(2));
    EXPECT_EQ(view->columnWidth(2), 77);
}

TEST_F(GridView, BackgroundsArePaintedInTheirColours)
{
    // The arguments are row, first column, last column, colour, so this colours columns 0 to 6 of
    // store row 2.
    store.SetBackground(2, 0, 6, 0x00FF8080);  // red 128, green 128, blue 255
    store.SetBackground(3, 0, 0, 0x000000FF);  // red
    EXPECT_EQ(model->data(Index(2, 4), Qt::BackgroundRole).value<QBrush>().color(), QColor(128, 128, 255));
    EXPECT_EQ(model->data(Index(3, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    // Only column 0 of row 3 was coloured, so column 1 has no background role at all rather than a
    // default brush.
    EXPECT_FALSE(model->data(Index(3, 1), Qt::BackgroundRole).isValid());

    const QImage image = view->viewport()->grab().toImage();
    const QPoint corner = view->visualRect(Index(2, 4)).topLeft() + QPoint(2, 2);
    // The grab is in device pixels, so the logical point is scaled by the device pixel ratio
    // before sampling; the 2-pixel offset keeps clear of grid lines.
    EXPECT_EQ(QColor(image.pixel(corner * image.devicePixelRatio())), QColor(128, 128, 255));
}

TEST_F(GridView, WorkerWritesReachTheViewOnItsOwnThreadInOneBatch)
{
    std::vector<QThread*> emittingThreads;
    // A direct connection records the thread that actually emits, not the thread a queued slot
    // would run on.
    QObject::connect(
        model, &QAbstractItemModel::dataChanged, model,
        [&](const QModelIndex& first, const QModelIndex& last) {
            emittingThreads.push_back(QThread::currentThread());
            // Store row 4 is model row 3, which the single batched range must cover.
            EXPECT_LE(first.row(), 3);  // store row 4 lies in the announced range
            EXPECT_GE(last.row(), 3);
        },
        Qt::DirectConnection);
    const platform::RowId id = store.IdOfRow(4);
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i) {
            // Columns cycle 3, 4, 5, 6; the last write, i = 999, lands in column 6 since 999 % 4 =
            // 3, hence "trace999".
            store.SetCellOfId(id, 3 + i % 4, "trace" + std::to_string(i));
            store.SetBackgroundOfId(id, 0, 6, 0x00FF00);
        }
    });
    worker.join();
    // Nothing is emitted from the worker itself; the thousand writes wait for the user-interface
    // thread.
    EXPECT_TRUE(emittingThreads.empty());
    ProcessEvents();
    // All two thousand writes collapse into a single dataChanged once events run.
    ASSERT_EQ(emittingThreads.size(), 1u);
    EXPECT_EQ(emittingThreads[0], view->thread());
    EXPECT_EQ(model->data(Index(4, 6)).toString(), "trace999");
}

TEST_F(GridView, RowsAddedByAnotherThreadArriveAsOneReset)
{
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    std::thread worker([&] {
        // Three inserts take the store from 6 rows to 9; deleting the last leaves 8, that is 7
        // data rows.
        for (int i = 0; i < 3; ++i) store.InsertRowBefore(1);
        store.DeleteRow(store.RowCount() - 1);
    });
    worker.join();
    // Until the queued reset is handled the model still reports the old five rows.
    EXPECT_EQ(model->rowCount(), 5);
    ProcessEvents();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model->rowCount(), 7);
    // A row inserted on the user-interface thread afterwards is an ordinary insert.
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    // On its own thread the grid announces a row insert instead of a reset.
    store.InsertRowBefore(1);
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_EQ(model->rowCount(), 8);
}

TEST_F(GridView, CurrentCellAndSelectionOfTheStoreAreShown)
{
    // Selects store row 2, columns 0 to 4, which the check below sees as five indexes in model row
    // 1.
    store.SelectCells(2, 0, 4);
    store.SetCurrentCell(2, 0);
    EXPECT_EQ(view->currentIndex(), Index(2, 0));
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    EXPECT_EQ(selected.size(), 5);
    for (const QModelIndex& index : selected) EXPECT_EQ(index.row(), 1);

    // A current cell set from a worker reaches the view only after events are processed.
    std::thread worker([&] { store.SetCurrentCell(5, 1); });
    worker.join();
    ProcessEvents();
    EXPECT_EQ(view->currentIndex(), Index(5, 1));
}

TEST_F(GridView, CurrentCellMovesWithItsRowAndVanishesWithIt)
{
    store.SetCurrentCell(3, 1);
    store.InsertRowBefore(1);
    // Inserting before row 1 pushes the current row from 3 to 4, and the view follows.
    EXPECT_EQ(store.CurrentRow(), 4);
    EXPECT_EQ(view->currentIndex(), Index(4, 1));
    // Deleting the current row clears the current cell in both store and view.
    store.DeleteRow(4);
    // The view must not put a neighbour in place of the deleted row.
    EXPECT_EQ(store.CurrentRow(), -1);
    EXPECT_FALSE(view->currentIndex().isValid());
}

TEST_F(GridView, ClicksMakeTheClickedCellCurrentInTheStore)
{
    // Clicks are sent to the viewport, whose coordinates visualRect uses.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(Index(2, 3)).center());
    EXPECT_EQ(store.CurrentRow(), 2);
    EXPECT_EQ(store.CurrentColumn(), 3);
    EXPECT_EQ(store.SelectedCells().row, 2);

    // A right click moves the current cell as a left click does, so a context menu acts on the
    // clicked row.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(Index(4, 5)).center());
    EXPECT_EQ(store.CurrentRow(), 4);
    EXPECT_EQ(store.CurrentColumn(), 5);

    // A right click on the title row makes row 1 current, in that column.
    QHeaderView* header = view->horizontalHeader();
    // Five pixels into section 3, clear of its edges, where a press would start a width drag.
    const QPoint title(header->sectionViewportPosition(3) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::RightButton, {}, title);
    EXPECT_EQ(store.CurrentRow(), 1);
    EXPECT_EQ(store.CurrentColumn(), 3);
    EXPECT_EQ(view->currentIndex(), Index(1, 3));

    // A click below the last row changes nothing.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {},
                      QPoint(10, view->visualRect(Index(5, 0)).bottom() + 20));
    EXPECT_EQ(store.CurrentRow(), 1);
}

// The rows a trace lookup marks changed (on its worker thread) show bold in
// every column, also once the update notice has put the cursor on one; the
// user's click or keys onto a row take its bold away, row by row.
TEST_F(GridView, ChangedRowsAreBoldUntilTheUserChoosesThemAndTheNoticesCursorLeavesThem)
{
    // A row counts as bold if any of columns 0, 3 or 6 is; the checks below expect all or none.
    const auto bold = [this](int row) {
        for (int column : {0, 3, 6}) {
            if (model->data(Index(row, column), Qt::FontRole).value<QFont>().bold()) return true;
        }
        return false;
    };
    const auto clickCell = [this](int row, int column) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(Index(row, column)).center());
    };
    // As a lookup marks the row and its update notice moves the cursor.
    const auto markFromAWorker = [this](int row, bool cursorToo) {
        // The thread is joined before the lambda returns, so capturing row and cursorToo by
        // reference stays valid.
        std::thread lookup([&] {
            store.MarkChangedOfId(store.IdOfRow(row));
            if (cursorToo) store.SetCurrentCellOfId(store.IdOfRow(row), 1);
        });
        lookup.join();
        ProcessEvents();
    };

    markFromAWorker(2, false);
    markFromAWorker(4, true);
    // The worker's cursor move alone must not take the row's bold away.
    ASSERT_EQ(view->currentIndex(), Index(4, 1));
    EXPECT_EQ(model->data(Index(4, 0), Qt::FontRole).value<QFont>().bold(), true);
    // An unmarked row gives no font role rather than a non-bold font.
    EXPECT_FALSE(model->data(Index(1, 0), Qt::FontRole).isValid());
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(bold(row), row == 2 || row == 4) << row;

    clickCell(2, 3);
    EXPECT_FALSE(bold(2));
    EXPECT_TRUE(bold(4));

    view->setFocus();
    // From cell (2, 3), the first Down reaches row 3, leaving row 4 bold; the second reaches (4,
    // 3) and clears it.
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_TRUE(bold(4));
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(view->currentIndex(), Index(4, 3));
    EXPECT_FALSE(bold(4));

    // Marked while it is current and selected: a click on the same cell,
    // which moves nothing, still takes the bold away.
    markFromAWorker(4, false);
    EXPECT_TRUE(bold(4));
    clickCell(4, 3);
    EXPECT_FALSE(bold(4));
    // With both marked rows chosen, the store counts none left.
    EXPECT_EQ(store.MarkedChangedRowCount(), 0);
}

TEST_F(GridView, OnlyALeftDoubleClickAnywhereOnTheGridButATitlesEdgeRunsItsDoubleClick)
{
    int runs = 0;
    view->OnDoubleClick = [&runs] { ++runs; };
    QHeaderView* header = view->horizontalHeader();
    const QPoint title(header->sectionViewportPosition(3) + 5, header->height() / 2);
    // The edges where a title's width is dragged: a double-click there fits
    // the column instead.
    const QPoint rightEdge(header->sectionViewportPosition(3) + header->sectionSize(3) - 1,
                           header->height() / 2);
    const QPoint leftEdge(header->sectionViewportPosition(4) + 1, header->height() / 2);
    const QPoint cell = view->visualRect(Index(2, 3)).center();
    const QPoint belowTheRows(10, view->visualRect(Index(5, 0)).bottom() + 20);
    const struct {
        const char* what;
        QWidget* widget;
        QPoint place;
        Qt::MouseButton button;
        int runs;
    } cases[] = {
        {"left, on a cell", view->viewport(), cell, Qt::LeftButton, 1},
        {"left, below the rows", view->viewport(), belowTheRows, Qt::LeftButton, 1},
        {"left, on the title row", header->viewport(), title, Qt::LeftButton, 1},
        {"left, on the right edge of a title", header->viewport(), rightEdge, Qt::LeftButton, 0},
        {"left, on the left edge of a title", header->viewport(), leftEdge, Qt::LeftButton, 0},
        {"middle, on a cell", view->viewport(), cell, Qt::MiddleButton, 0},
        {"right, on a cell", view->viewport(), cell, Qt::RightButton, 0},
        {"middle, below the rows", view->viewport(), belowTheRows, Qt::MiddleButton, 0},
        {"middle, on the title row", header->viewport(), title, Qt::MiddleButton, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runs = 0;
        // An edge double-click fits a column and moves later edges, so widths are restored before
        // each case to keep the precomputed points valid.
        for (int column = 0; column < 7; ++column) store.SetColumnWidth(column, kWidths[column]);
        QTest::mouseClick(c.widget, c.button, {}, c.place);
        // The click, double-click and release together make the event sequence of a real
        // double-click.
        QTest::mouseDClick(c.widget, c.button, {}, c.place);
        QTest::mouseRelease(c.widget, c.button, {}, c.place);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST_F(GridView, SelectionIsPaintedInItsActiveColoursWhileTheFocusIsElsewhere)
{
    // A desktop theme whose inactive selection hardly differs from the cells.
    QPalette themed = view->palette();
    themed.setColor(QPalette::Inactive, QPalette::Highlight, QColor(250, 250, 250));
    themed.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0, 0, 0));
    view->setPalette(themed);
    const QColor selection = themed.color(QPalette::Active, QPalette::Highlight);
    // The test only means something if the active and inactive highlight colours differ.
    ASSERT_NE(selection, QColor(250, 250, 250));
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    elsewhere.setFocus();
    QApplication::processEvents();
    // With focus in another window the view would normally paint its selection in the inactive
    // colours.
    ASSERT_FALSE(view->hasFocus());

    store.SelectCells(2, 0, 4);
    store.SetCurrentCell(2, 0);

    const QImage image = view->viewport()->grab().toImage();
    const auto painted = [&](int row, int column) {
        const QPoint corner = view->visualRect(Index(row, column)).topLeft() + QPoint(2, 2);
        return QColor(image.pixel(corner * image.devicePixelRatio())).name().toStdString();
    };
    for (int column = 0; column <= 4; ++column) {
        if (!view->isColumnHidden(column)) {
            // Columns 0 to 4 of row 2 are selected; hidden column 2 has no painted rectangle to
            // sample.
            EXPECT_EQ(painted(2, column), selection.name().toStdString()) << column;
        }
    }
    // Column 5 lies outside the selected range, and row 3 outside the selected row, so neither may
    // show the selection colour.
    EXPECT_NE(painted(2, 5), selection.name().toStdString());
    EXPECT_NE(painted(3, 1), selection.name().toStdString());
}

TEST_F(GridView, MenuKeyAndShiftF10AskForTheContextMenuAndOtherKeysDoNot)
{
    int asks = 0;
    view->OnMenuKey = [&asks] { ++asks; };
    store.SetCurrentCell(2, 1);
    const QPoint middle = view->rect().center();
    const struct {
        const char* what;
        std::function<void()> send;
        int asks;
    } cases[] = {
        {"the Menu key", [&] { QTest::keyClick(view.get(), Qt::Key_Menu); }, 1},
        {"Shift+F10", [&] { QTest::keyClick(view.get(), Qt::Key_F10, Qt::ShiftModifier); }, 1},
        {"F10", [&] { QTest::keyClick(view.get(), Qt::Key_F10); }, 0},
        {"Ctrl+Shift+F10",
         [&] { QTest::keyClick(view.get(), Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier); }, 0},
        {"a keyboard context-menu event",
         [&] {
             // The keyboard event goes to the view itself, the mouse one to its viewport, where
             // each kind arrives.
             QContextMenuEvent event(QContextMenuEvent::Keyboard, middle, view->mapToGlobal(middle));
             QApplication::sendEvent(view.get(), &event);
         },
         1},
        // The right button's own, handled at its release.
        {"a mouse context-menu event",
         [&] {
             QContextMenuEvent event(QContextMenuEvent::Mouse, middle, view->mapToGlobal(middle));
             QApplication::sendEvent(view->viewport(), &event);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asks = 0;
        c.send();
        EXPECT_EQ(asks, c.asks);
        // None of these keys or events may move the current cell, set to (2, 1) above.
        EXPECT_EQ(store.CurrentRow(), 2);
        EXPECT_EQ(store.CurrentColumn(), 1);
    }
}

TEST_F(GridView, CellOnScreenIsTheSeenPartOfTheCellOnTheScreen)
{
    const QRect cell = view->visualRect(Index(3, 1));
    const QPoint topLeft = view->viewport()->mapToGlobal(cell.topLeft());
    // Takes store row numbers and gives global screen coordinates, matching the viewport's mapping
    // of the cell's top-left corner.
    const std::optional<platform::ScreenRect> place = view->CellOnScreen(3, 1);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->x, topLeft.x());
    EXPECT_EQ(place->y, topLeft.y());
    EXPECT_EQ(place->width, cell.width());
    EXPECT_EQ(place->height, cell.height());

    EXPECT_FALSE(view->CellOnScreen(0, 1).has_value());  // the title row
    EXPECT_FALSE(view->CellOnScreen(6, 1).has_value());  // below the last row
    EXPECT_FALSE(view->CellOnScreen(3, 2).has_value());  // a hidden column
    // Column 7 is past the seven columns.
    EXPECT_FALSE(view->CellOnScreen(3, 7).has_value());
    EXPECT_FALSE(view->CellOnScreen(-1, 0).has_value());

    // A row scrolled out of sight.
    for (int i = 0; i < 100; ++i) store.AppendRow();
    // A hundred more rows push row 1 out of sight once scrolled to the bottom; the last row must
    // then be visible.
    view->scrollToBottom();
    QApplication::processEvents();
    EXPECT_FALSE(view->CellOnScreen(1, 0).has_value());
    EXPECT_TRUE(view->CellOnScreen(store.RowCount() - 1, 0).has_value());
}

// The tooltip the grid shows for a help event at `place` of its viewport, as
// plain text; empty when it shows none.
QString TooltipAt(platform::qt::QtGrid& view, const QPoint& place)
{
    QToolTip::hideText();
    // A tooltip that will not go away gives a text no case expects, so it fails rather than
    // passing as the old tip.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000)) return "(an old tooltip stays)";
    QHelpEvent help(QEvent::ToolTip, place, view.viewport()->mapToGlobal(place));
    QApplication::sendEvent(view.viewport(), &help);
    if (!QToolTip::isVisible()) return QString();
    QTextDocument shown;
    // The tooltip text is rich text; converting it to plain text lets the markup case expect its
    // raw characters, which only holds if the grid escaped them.
    shown.setHtml(QToolTip::text());
    return shown.toPlainText();
}

TEST_F(GridView, ACellTheColumnCutsShowsItsWholeTextAsTooltipAndAFittingCellNone)
{
    // Shown at once, without fading in.
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    const QString longEvent = QString::fromUtf8("【杭州转运中心】已发出，下一站【宁波转运中心】").repeated(3);
    const struct {
        const char* what;
        int row;
        // The cases pair text lengths with these widths: long texts in narrow columns need a
        // tooltip, short ones fit.
        int column;  // width: 140, 150, hidden, 190, 60, 140, 480
        QString text;
        bool tooltip;
    } cases[] = {
        {"an order number of 19 digits", 1, 0, "3367506495273710123", true},
        {"a short order number", 2, 0, "1001", false},
        {"the continuation marker", 3, 0, QString::fromUtf8("同上(同单多个物流编号)"), true},
        {"a buyer", 3, 1, QString::fromUtf8("同上"), false},
        {"a status word", 4, 4, QString::fromUtf8("运送中"), false},
        {"a long event", 5, 6, longEvent, true},
        // Texts that read as markup are shown as they are.
        {"an event with markup", 1, 6, "<b>" + longEvent + "</b>&amp;", true},
        {"an empty cell", 2, 5, "", false},
    };
    for (const auto& c : cases) {
        // Texts are stored in the program's code page, converted from UTF-8.
        store.SetCell(c.row, c.column, GbkFromUtf8(c.text.toStdString()));
    }
    ProcessEvents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint place = view->visualRect(Index(c.row, c.column)).center();
        EXPECT_EQ(TooltipAt(*view, place), c.tooltip ? c.text : QString());
    }
    // Below the rows: none.
    EXPECT_EQ(TooltipAt(*view, QPoint(10, view->visualRect(Index(5, 0)).bottom() + 20)), QString());

    // A column widened until the text fits shows it whole: no tooltip.
    store.SetColumnWidth(0, 400);
    // Column 0 widened to 400 fits the 19-digit number that needed a tooltip at 140.
    EXPECT_EQ(TooltipAt(*view, view->visualRect(Index(1, 0)).center()), QString());
    QToolTip::hideText();
}

// Drags the right edge of column `column`'s title by `dx` pixels with the
// left button, in a few moves.
void DragTitleEdge(QHeaderView* titles, int column, int dx)
{
    // One pixel inside the title's right end, where a press starts a width drag.
    const QPoint edge(titles->sectionViewportPosition(column) + titles->sectionSize(column) - 1,
                      titles->height() / 2);
    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, edge);
    // Four moves of a quarter each; for dx 120 the pointer goes 30, 60, 90 and 120 pixels right.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(titles->viewport(), edge + QPoint(dx * step / 4, 0));
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, edge + QPoint(dx, 0));
}

TEST_F(GridView, WidthsTheUserGivesWithTheMouseReachTheStoreAndAreReportedAtTheRelease)
{
    std::vector<std::pair<int, int>> reported;
    view->OnColumnDragged = [&reported](int column, int width) { reported.emplace_back(column, width); };
    QHeaderView* titles = view->horizontalHeader();

    DragTitleEdge(titles, 0, 120);
    // 140 plus the 120 dragged gives 260, in both view and store.
    EXPECT_EQ(view->columnWidth(0), 260);
    EXPECT_EQ(store.ColumnWidth(0), 260);
    DragTitleEdge(titles, 6, -100);
    // The last column shrinks by 100 from its stored 480.
    EXPECT_EQ(store.ColumnWidth(6), 380);
    const std::vector<std::pair<int, int>> dragged = {{0, 260}, {6, 380}};
    // Each drag is reported once, at its release, with the final width.
    EXPECT_EQ(reported, dragged);

    // A double-click on the edge fits the column to its texts, and is no
    // double-click of the grid.
    int doubleClicks = 0;
    view->OnDoubleClick = [&doubleClicks] { ++doubleClicks; };
    reported.clear();
    // A long buyer name makes fitting column 1 widen it past its 150.
    store.SetCell(2, 1, GbkFromUtf8("一个名字很长很长很长很长很长很长的买家"));
    const QPoint edge(titles->sectionViewportPosition(1) + titles->sectionSize(1) - 1, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, edge);
    ASSERT_GT(view->columnWidth(1), 150);
    const std::vector<std::pair<int, int>> fitted = {{1, view->columnWidth(1)}};
    // The fit is reported like a drag, once, with the fitted width.
    EXPECT_EQ(reported, fitted);
    EXPECT_EQ(store.ColumnWidth(1), view->columnWidth(1));
    EXPECT_EQ(doubleClicks, 0);

    // Widths the program sets are not the user's, even with the button held
    // on a title.
    reported.clear();
    store.SetColumnWidth(3, 77);
    const QPoint title(titles->sectionViewportPosition(4) + 10, titles->height() / 2);
    // Holding the button on a title must not turn the program's width changes made meanwhile into
    // reported ones.
    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, title);
    store.SetColumnWidth(5, 99);
    store.SetColumnWidth(2, 0);
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, title);
    EXPECT_TRUE(reported.empty());
    // The program's width still reaches the view even though it was not reported.
    EXPECT_EQ(view->columnWidth(5), 99);
}

}  // namespace
