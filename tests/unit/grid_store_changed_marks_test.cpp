// The grid store's changed marks: kept through moves of the current cell,
// taken away by selecting the row, carried with the row and gone with it,
// counted, and told to the view and the marks watcher.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/grid_columns.h"
#include "platform/grid_store.h"

namespace {

using platform::GridStore;
using platform::RowId;

void Fill(GridStore& store, int rows)
{
    for (int i = 0; i < rows; ++i) store.AppendRow();
}

// The marked data rows, as "1 3".
std::string MarkedRows(const GridStore& store)
{
    std::string out;
    for (int row = 0; row < store.RowCount(); ++row) {
        if (!store.IsMarkedChanged(row)) continue;
        out += (out.empty() ? "" : " ") + std::to_string(row);
    }
    return out;
}

int CountMarked(const GridStore& store)
{
    int count = 0;
    for (int row = 0; row < store.RowCount(); ++row) count += store.IsMarkedChanged(row) ? 1 : 0;
    return count;
}

// Records the repainted rows and nothing else.
class RowsRepainted : public platform::GridListener {
public:
    std::vector<std::string> rows;
    void RowsInserted(int, int) override {}
    void RowsRemoved(int, int) override {}
    void CellsChanged(int row, int first, int last) override
    {
        rows.push_back(std::to_string(row) + ":" + std::to_string(first) + "-" + std::to_string(last));
    }
    void CurrentCellChanged(int, int) override {}
    void SelectionChanged(int, int, int) override {}
    void ColumnWidthChanged(int, int) override {}
};

TEST(GridStoreChangedMarks, StayThroughMovesOfTheCurrentCellAndGoWhenTheirRowIsSelected)
{
    GridStore store(kGridColumnCount);
    Fill(store, 4);
    for (int row : {1, 2, 4}) store.MarkChangedOfId(store.IdOfRow(row));
    EXPECT_EQ(MarkedRows(store), "1 2 4");

    // The update notice moves the cursor; the marks stay.
    store.SetCurrentCellOfId(store.IdOfRow(2), 1);
    store.SetCurrentCell(1, 3);
    EXPECT_EQ(MarkedRows(store), "1 2 4");

    const struct {
        const char* how;
        void (*choose)(GridStore&);
        const char* left;
    } steps[] = {
        {"a cell of row 2 selected", [](GridStore& s) { s.SelectCells(2, 3, 3); }, "1 4"},
        {"no row selected", [](GridStore& s) { s.SelectCells(-1, -1, -1); }, "1 4"},
        {"row 4 selected whole", [](GridStore& s) { s.SelectCells(4, 0, 6); }, "1"},
        {"row 3, unmarked, unmarked", [](GridStore& s) { s.UnmarkChanged(3); }, "1"},
        {"row 1 unmarked", [](GridStore& s) { s.UnmarkChanged(1); }, ""},
    };
    for (const auto& step : steps) {
        step.choose(store);
        EXPECT_EQ(MarkedRows(store), step.left) << step.how;
        EXPECT_EQ(store.MarkedChangedRowCount(), CountMarked(store)) << step.how;
    }
}

TEST(GridStoreChangedMarks, FollowTheirRowAndGoWithIt)
{
    GridStore store(kGridColumnCount);
    Fill(store, 3);
    const RowId b = store.IdOfRow(2);
    const RowId c = store.IdOfRow(3);
    store.InsertRowBefore(1);
    store.MarkChangedOfId(b);
    store.MarkChangedOfId(c);
    store.MarkChangedOfId(store.IdOfRow(0));  // the title row is never marked
    EXPECT_EQ(MarkedRows(store), "3 4");
    store.InsertRowBefore(1);
    EXPECT_EQ(MarkedRows(store), "4 5");
    EXPECT_EQ(store.MarkedChangedRowCount(), 2);

    store.DeleteRow(4);
    EXPECT_EQ(MarkedRows(store), "4");
    EXPECT_EQ(store.MarkedChangedRowCount(), 1);
    store.MarkChangedOfId(b);  // gone: nothing to mark
    EXPECT_EQ(store.MarkedChangedRowCount(), 1);
    EXPECT_FALSE(store.IsMarkedChanged(-1));
    EXPECT_FALSE(store.IsMarkedChanged(99));
}

TEST(GridStoreChangedMarks, EachChangeOfAMarkRepaintsItsRowAndTellsTheWatcher)
{
    GridStore store(kGridColumnCount);
    Fill(store, 3);
    RowsRepainted listener;
    store.AddListener(&listener);
    std::vector<int> counts;  // the count the watcher reads at each call
    store.SetChangedMarksWatcher([&] { counts.push_back(store.MarkedChangedRowCount()); });

    store.MarkChangedOfId(store.IdOfRow(2));
    store.MarkChangedOfId(store.IdOfRow(2));  // marked already: no change
    store.MarkChangedOfId(store.IdOfRow(3));
    store.SetCurrentCellOfId(store.IdOfRow(3), 1);
    store.SelectCells(2, 0, 4);
    store.SelectCells(2, 0, 4);  // no mark left to take
    store.DeleteRow(3);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));
    EXPECT_EQ(listener.rows, (std::vector<std::string>{"2:0-6", "3:0-6", "2:0-6"}));

    store.SetChangedMarksWatcher({});
    store.MarkChangedOfId(store.IdOfRow(1));
    EXPECT_EQ(counts.size(), 4u);
    store.RemoveListener(&listener);
}

// A worker marks rows while the user-interface thread selects rows and
// inserts rows at the top: the count always agrees with the marked rows.
TEST(GridStoreChangedMarks, CountAgreesWithTheRowsWhileAWorkerMarksAndTheUserSelects)
{
    GridStore store(kGridColumnCount);
    Fill(store, 200);
    std::vector<RowId> ids;
    for (int row = 1; row < store.RowCount(); ++row) ids.push_back(store.IdOfRow(row));
    std::atomic<int> watched{0};
    store.SetChangedMarksWatcher([&] { ++watched; });
    std::thread worker([&] {
        for (const RowId id : ids) store.MarkChangedOfId(id);
    });
    for (int i = 0; i < 200; ++i) {
        store.SelectCells(1 + (i * 7) % 200, 0, 6);
        if (i % 10 == 0) store.InsertRowBefore(1);
    }
    worker.join();
    EXPECT_EQ(store.MarkedChangedRowCount(), CountMarked(store));
    EXPECT_GE(watched.load(), 200);
    store.SetChangedMarksWatcher({});
}

}  // namespace
