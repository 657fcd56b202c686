// The order grid's last column stretches to fill what the other columns
// leave of the grid's width, never narrower than its own width, and the
// stretch is never taken for a width the user gave it.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "common/grid_columns.h"
#include "platform/qt/qt_grid.h"

namespace {

const int kWidths[] = {140, 150, 0, 190, 60, 140, 480};

class GridLastColumn : public testing::Test {
protected:
    void SetUp() override
    {
        for (int column = 0; column < 7; ++column) grid->SetColumnWidth(column, kWidths[column]);
        for (int i = 0; i < 3; ++i) grid->AppendRow();
        grid->resize(1182, 640);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    int OthersWidth() const
    {
        int others = 0;
        for (int column = 0; column < 6; ++column)
            others += grid->isColumnHidden(column) ? 0 : grid->columnWidth(column);
        return others;
    }

    std::unique_ptr<platform::qt::QtGrid> grid = std::make_unique<platform::qt::QtGrid>(kGridColumnCount);
};

TEST_F(GridLastColumn, FillsWhatTheOthersLeaveAndNeverShrinksBelowItsOwnWidth)
{
    const struct {
        const char* what;
        int gridWidth;
        int column0Width;
        bool fills;
    } cases[] = {
        {"the grid of a 1200-pixel window", 1182, 140, true},
        {"a wider grid", 1500, 140, true},
        {"a wider first column", 1500, 400, true},
        {"a grid narrower than the columns", 882, 140, false},
        {"a first column that leaves too little", 1182, 600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid->resize(c.gridWidth, 640);
        grid->SetColumnWidth(0, c.column0Width);
        EXPECT_EQ(grid->columnWidth(0), c.column0Width);
        EXPECT_EQ(grid->ColumnWidth(6), 480);
        if (c.fills) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return grid->columnWidth(6) == grid->viewport()->width() - OthersWidth(); }, 3000))
                << grid->columnWidth(6);
            EXPECT_GE(grid->columnWidth(6), 480);
            EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        } else {
            // The scroll bar may already show while the last column still
            // has the width the wider grid gave it: the column's return to
            // its own width is what must come.
            EXPECT_TRUE(QTest::qWaitFor([&] { return grid->columnWidth(6) == 480; }, 3000))
                << grid->columnWidth(6);
            EXPECT_TRUE(QTest::qWaitFor([&] { return grid->horizontalScrollBar()->isVisible(); }, 3000));
        }
    }
}

TEST_F(GridLastColumn, AfterTheUserWidensAColumnTheLastRefillsAndOnlyThatColumnIsReported)
{
    std::vector<std::pair<int, int>> reported;
    grid->OnColumnDragged = [&reported](int column, int width) { reported.emplace_back(column, width); };
    QHeaderView* titles = grid->horizontalHeader();
    const QPoint edge(titles->sectionViewportPosition(0) + titles->sectionSize(0) - 1, titles->height() / 2);
    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, edge);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(titles->viewport(), edge + QPoint(15 * step, 0));
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, edge + QPoint(60, 0));

    EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{0, 200}}));
    EXPECT_EQ(grid->ColumnWidth(6), 480);
    EXPECT_EQ(grid->columnWidth(0), 200);
    EXPECT_EQ(grid->columnWidth(6), std::max(480, grid->viewport()->width() - OthersWidth()));
}

}  // namespace
