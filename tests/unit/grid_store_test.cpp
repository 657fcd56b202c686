// The order grid's store: edges of rows, cells and colours, the current cell
// following its row, row identity, and writes from several threads.
#include "platform/grid_store.h"
#include "common/grid_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::ColourRef;
using platform::GridStore;
using platform::kNoRow;
using platform::RowId;
using platform::Text;

// A store with data rows whose column 0 reads "a", "b", "c", ...
void Fill(GridStore& store, int rows)
{
    for (int i = 0; i < rows; ++i) {
        const int row = store.AppendRow();
        store.SetCell(row, 0, Text(1, static_cast<char>('a' + i)));
    }
}

// Column 0 of every data row, joined: "abc".
std::string Column0(const GridStore& store)
{
    std::string out;
    for (int row = 1; row < store.RowCount(); ++row) {
        const Text cell = store.Cell(row, 0);
        out += cell.empty() ? "_" : cell;
    }
    return out;
}

// Records every notice as a short line.
class Recorder : public platform::GridListener {
public:
    std::vector<std::string> notices;
    void RowsInserted(int row, int count) override { Add("ins", row, count); }
    void RowsRemoved(int row, int count) override { Add("del", row, count); }
    void CellsChanged(int row, int first, int last) override { Add("cells", row, first, last); }
    void CurrentCellChanged(int row, int column) override { Add("cur", row, column); }
    void SelectionChanged(int row, int first, int last) override { Add("sel", row, first, last); }
    void ColumnWidthChanged(int column, int width) override { Add("width", column, width); }

private:
    template <typename... Numbers>
    void Add(const char* what, Numbers... numbers)
    {
        std::string line = what;
        ((line += " " + std::to_string(numbers)), ...);
        notices.push_back(line);
    }
};

TEST(GridStore, StartsWithTheTitleRowOnly)
{
    GridStore store(kGridColumnCount);
    EXPECT_EQ(store.RowCount(), 1);
    EXPECT_EQ(store.ColumnCount(), 7);
    EXPECT_EQ(store.CurrentRow(), -1);
    EXPECT_EQ(store.CurrentColumn(), -1);
    EXPECT_EQ(store.SelectedCells().row, -1);
    EXPECT_NE(store.IdOfRow(0), kNoRow);
}

struct InsertCase {
    int before;
    int expectedRow;
    const char* expectedColumn0;
};

class GridStoreInsertRowBefore : public testing::TestWithParam<InsertCase> {};

TEST_P(GridStoreInsertRowBefore, InsertsAtADataRowAndAppendsOtherwise)
{
    GridStore store(kGridColumnCount);
    Fill(store, 3);
    EXPECT_EQ(store.InsertRowBefore(GetParam().before), GetParam().expectedRow);
    EXPECT_EQ(Column0(store), GetParam().expectedColumn0);
    EXPECT_EQ(store.Cell(0, 0), "");  // the title row stays where it is
}

INSTANTIATE_TEST_SUITE_P(Edges, GridStoreInsertRowBefore,
                         testing::Values(InsertCase{1, 1, "_abc"}, InsertCase{3, 3, "ab_c"},
                                         InsertCase{0, 4, "abc_"}, InsertCase{-1, 4, "abc_"},
                                         InsertCase{4, 4, "abc_"}, InsertCase{99, 4, "abc_"}));

TEST(GridStore, DeletesOnlyDataRows)
{
    for (int ignored : {-1, 0, 4, 99}) {
        GridStore store(kGridColumnCount);
        Fill(store, 3);
        store.DeleteRow(ignored);
        EXPECT_EQ(Column0(store), "abc") << ignored;
    }
    GridStore store(kGridColumnCount);
    Fill(store, 3);
    store.DeleteRow(2);
    EXPECT_EQ(Column0(store), "ac");
    store.DeleteRow(2);
    store.DeleteRow(1);
    EXPECT_EQ(store.RowCount(), 1);
}

TEST(GridStore, OutsideTheGridReadsEmptyAndIgnoresWrites)
{
    GridStore store(kGridColumnCount);
    Fill(store, 2);
    Recorder recorder;
    store.AddListener(&recorder);
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {1, 7}, {99, 99}};
    for (const auto& cell : outside) {
        store.SetCell(cell[0], cell[1], "x");
        store.SetBackground(cell[0], cell[1], cell[1], 0x123456);
        EXPECT_EQ(store.Cell(cell[0], cell[1]), "");
        EXPECT_FALSE(store.Background(cell[0], cell[1]).has_value());
    }
    store.SetColumnWidth(7, 50);
    EXPECT_EQ(store.RowCount(), 3);
    EXPECT_TRUE(recorder.notices.empty());
    store.RemoveListener(&recorder);
}

struct ColourCase {
    int first;
    int last;
    const char* coloured;  // one character per column: '#' coloured
};

class GridStoreSetBackground : public testing::TestWithParam<ColourCase> {};

TEST_P(GridStoreSetBackground, ClipsColumnsToTheGrid)
{
    GridStore store(kGridColumnCount);
    Fill(store, 1);
    store.SetBackground(1, GetParam().first, GetParam().last, 0x00FF8080);
    std::string coloured;
    for (int c = 0; c < 7; ++c) coloured += store.Background(1, c) ? '#' : '.';
    EXPECT_EQ(coloured, GetParam().coloured);
}

INSTANTIATE_TEST_SUITE_P(Edges, GridStoreSetBackground,
                         testing::Values(ColourCase{0, 6, "#######"}, ColourCase{-5, 99, "#######"},
                                         ColourCase{5, 20, ".....##"}, ColourCase{-3, 0, "#......"},
                                         ColourCase{4, 2, "......."}, ColourCase{7, 9, "......."}));

TEST(GridStore, TextWritesKeepColoursAndColoursKeepTexts)
{
    GridStore store(kGridColumnCount);
    Fill(store, 1);
    store.SetBackground(1, 0, 6, 0x00C0C0C0);
    store.SetCell(1, 0, "new");
    store.SetBackground(1, 0, 0, 0x000000FF);
    EXPECT_EQ(store.Cell(1, 0), "new");
    EXPECT_EQ(store.Background(1, 0), ColourRef{0x000000FF});
    EXPECT_EQ(store.Background(1, 1), ColourRef{0x00C0C0C0});
}

TEST(GridStore, CurrentCellAndSelectionFollowTheirRow)
{
    GridStore store(kGridColumnCount);
    Fill(store, 3);
    store.SetCurrentCell(2, 1);
    store.SelectCells(2, 0, 4);
    store.InsertRowBefore(1);  // above: both move down
    store.InsertRowBefore(4);  // below: both stay
    store.AppendRow();
    EXPECT_EQ(store.CurrentRow(), 3);
    EXPECT_EQ(store.CurrentColumn(), 1);
    EXPECT_EQ(store.Cell(store.CurrentRow(), 0), "b");
    EXPECT_EQ(store.SelectedCells().row, 3);
    store.DeleteRow(1);  // above: both move up
    EXPECT_EQ(store.CurrentRow(), 2);
    EXPECT_EQ(store.SelectedCells().row, 2);
    store.DeleteRow(store.CurrentRow());
    EXPECT_EQ(store.CurrentRow(), -1);
    EXPECT_EQ(store.CurrentColumn(), -1);
    EXPECT_EQ(store.SelectedCells().row, -1);
}

TEST(GridStore, CurrentCellAndSelectionAcceptOnlyDataCells)
{
    GridStore store(kGridColumnCount);
    Fill(store, 2);
    store.SetCurrentCell(2, 3);
    for (const auto& cell : {std::pair{0, 0}, {3, 0}, {1, 7}, {1, -1}, {-2, 0}}) {
        store.SetCurrentCell(cell.first, cell.second);
        EXPECT_EQ(store.CurrentRow(), 2);
    }
    store.SetCurrentCell(-1, 5);
    EXPECT_EQ(store.CurrentRow(), -1);
    EXPECT_EQ(store.CurrentColumn(), -1);

    store.SelectCells(1, -2, 20);
    EXPECT_EQ(store.SelectedCells().firstColumn, 0);
    EXPECT_EQ(store.SelectedCells().lastColumn, 6);
    store.SelectCells(0, 0, 4);
    store.SelectCells(1, 5, 4);
    EXPECT_EQ(store.SelectedCells().row, 1);
    EXPECT_EQ(store.SelectedCells().lastColumn, 6);
}

TEST(GridStore, ColumnWidthsDefaultAndNeverGoNegative)
{
    GridStore store(kGridColumnCount);
    EXPECT_GT(store.ColumnWidth(0), 0);
    store.SetColumnWidth(2, 0);
    store.SetColumnWidth(3, -5);
    EXPECT_EQ(store.ColumnWidth(2), 0);
    EXPECT_EQ(store.ColumnWidth(3), 0);
    EXPECT_EQ(store.ColumnWidth(7), 0);
}

TEST(GridStore, TellsTheListenerWhatChangedWithFinalIndexes)
{
    GridStore store(kGridColumnCount);
    Fill(store, 2);
    Recorder recorder;
    store.AddListener(&recorder);
    store.InsertRowBefore(1);
    store.InsertRowBefore(0);
    store.SetBackground(2, -1, 99, 1);
    store.SetCurrentCell(2, 1);
    store.SelectCells(2, 0, 4);
    store.DeleteRow(2);
    store.SetColumnWidth(2, 0);
    store.RemoveListener(&recorder);
    store.AppendRow();
    EXPECT_EQ(recorder.notices,
              (std::vector<std::string>{"ins 1 1", "ins 4 1", "cells 2 0 6", "cur 2 1", "sel 2 0 4",
                                        "del 2 1", "cur -1 -1", "sel -1 -1 -1", "width 2 0"}));
}

// A listener that reads and writes the store from inside its notices: the
// store's lock is already released.
class ReadingListener : public platform::GridListener {
public:
    explicit ReadingListener(GridStore& store) : store_(store) {}
    Text seen;
    void RowsInserted(int, int) override {}
    void RowsRemoved(int, int) override {}
    void CellsChanged(int row, int column, int) override
    {
        seen = store_.Cell(row, column);
        if (column == 0) store_.SetCell(row, 1, "echo");
    }
    void CurrentCellChanged(int, int) override {}
    void SelectionChanged(int, int, int) override {}
    void ColumnWidthChanged(int, int) override {}

private:
    GridStore& store_;
};

TEST(GridStore, ListenerMayUseTheStoreFromItsNotices)
{
    GridStore store(kGridColumnCount);
    Fill(store, 1);
    ReadingListener listener(store);
    store.AddListener(&listener);
    store.SetCell(1, 0, "text");
    store.RemoveListener(&listener);
    EXPECT_EQ(store.Cell(1, 1), "echo");
    EXPECT_EQ(listener.seen, "echo");
}

TEST(GridStore, RowIdentitySurvivesInsertsAndDeletesAbove)
{
    GridStore store(kGridColumnCount);
    Fill(store, 3);
    const RowId b = store.IdOfRow(2);
    const RowId c = store.IdOfRow(3);
    store.InsertRowBefore(1);
    store.InsertRowBefore(1);
    EXPECT_EQ(store.RowOfId(b), 4);
    store.SetCellOfId(b, 3, "trace");
    EXPECT_EQ(store.Cell(4, 3), "trace");
    store.DeleteRow(4);
    EXPECT_EQ(store.RowOfId(b), -1);
    EXPECT_EQ(store.RowOfId(c), 4);
    EXPECT_EQ(store.CellOfId(c, 0), "c");

    // A gone row reads empty and drops writes, wherever they would land.
    Recorder recorder;
    store.AddListener(&recorder);
    store.SetCellOfId(b, 3, "late");
    store.SetBackgroundOfId(b, 0, 6, 0xFF);
    store.SetCellOfId(kNoRow, 3, "late");
    store.RemoveListener(&recorder);
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(store.CellOfId(b, 3), "");
    for (int row = 0; row < store.RowCount(); ++row) {
        EXPECT_NE(store.Cell(row, 3), "late");
        EXPECT_FALSE(store.Background(row, 0).has_value());
    }

    EXPECT_EQ(store.IdOfRow(-1), kNoRow);
    EXPECT_EQ(store.IdOfRow(store.RowCount()), kNoRow);
    EXPECT_EQ(store.RowOfId(kNoRow), -1);
    EXPECT_EQ(store.RowOfId(RowId{1} << 40), -1);
    EXPECT_NE(store.AppendRow(), -1);
    EXPECT_NE(store.IdOfRow(store.RowCount() - 1), b);  // identities are never reused
}

// Random inserts, appends and deletes against a plain list of identities.
TEST(GridStore, RowOfIdAgreesWithTheRowsAfterAnyMix)
{
    GridStore store(kGridColumnCount);
    std::vector<RowId> expected{store.IdOfRow(0)};
    std::vector<RowId> gone;
    std::mt19937 random(12345);
    for (int step = 0; step < 3000; ++step) {
        const int rows = static_cast<int>(expected.size());
        const int pick = std::uniform_int_distribution<int>(0, rows)(random);
        switch (random() % 4) {
        case 0:
        case 1: {
            const int row = store.InsertRowBefore(pick);
            expected.insert(expected.begin() + row, store.IdOfRow(row));
            break;
        }
        case 2:
            store.AppendRow();
            expected.push_back(store.IdOfRow(rows));
            break;
        default:
            if (pick >= 1 && pick < rows) {
                gone.push_back(expected[pick]);
                expected.erase(expected.begin() + pick);
            }
            store.DeleteRow(pick);
        }
        // Look one row up now and then, so repairs happen between changes.
        if (step % 7 == 0) {
            const int row = std::uniform_int_distribution<int>(0, rows - 1)(random);
            if (row < static_cast<int>(expected.size())) {
                ASSERT_EQ(store.RowOfId(expected[row]), row) << step;
            }
        }
    }
    ASSERT_EQ(store.RowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < static_cast<int>(expected.size()); ++row) {
        ASSERT_EQ(store.RowOfId(expected[row]), row);
        ASSERT_EQ(store.IdOfRow(row), expected[row]);
    }
    for (RowId id : gone) ASSERT_EQ(store.RowOfId(id), -1);
}

// Counts cell notices from any thread.
class CountingListener : public platform::GridListener {
public:
    std::atomic<int> cells{0};
    std::atomic<int> inserts{0};
    void RowsInserted(int, int) override { ++inserts; }
    void RowsRemoved(int, int) override {}
    void CellsChanged(int, int, int) override { ++cells; }
    void CurrentCellChanged(int, int) override {}
    void SelectionChanged(int, int, int) override {}
    void ColumnWidthChanged(int, int) override {}
};

Text TraceText(RowId id, int column, int round)
{
    return "row" + std::to_string(id) + "col" + std::to_string(column) + "round" + std::to_string(round);
}

// Four workers write columns 3 to 6 and the colour of their own rows by
// identity while the user-interface side inserts rows at the top, reads
// cells and moves the current cell.
TEST(GridStore, WorkersWriteTheirOwnRowsWhileRowsAreInsertedAtTheTop)
{
    constexpr int kWorkers = 4;
    constexpr int kRowsPerWorker = 25;
    constexpr int kRounds = 200;
    GridStore store(kGridColumnCount);
    std::vector<std::vector<RowId>> owned(kWorkers);
    for (int w = 0; w < kWorkers; ++w) {
        for (int i = 0; i < kRowsPerWorker; ++i) {
            const int row = store.AppendRow();
            store.SetCell(row, 2, "parcel");
            owned[w].push_back(store.IdOfRow(row));
        }
    }
    CountingListener listener;
    store.AddListener(&listener);
    std::atomic<int> running{kWorkers};
    std::atomic<bool> lostTheirRow{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int round = 0; round < kRounds; ++round) {
                for (RowId id : owned[w]) {
                    if (store.CellOfId(id, 2) != "parcel") lostTheirRow = true;
                    for (int column = 3; column <= 6; ++column) {
                        store.SetCellOfId(id, column, TraceText(id, column, round));
                    }
                    store.SetBackgroundOfId(id, 0, 6, static_cast<ColourRef>(id));
                    if (round % 50 == 0) store.SetCurrentCell(store.RowOfId(id), 1);
                }
            }
            --running;
        });
    }
    int inserted = 0;
    while (running > 0 || inserted < 50) {
        const int row = store.InsertRowBefore(1);
        store.SetCell(row, 0, "new");
        ++inserted;
        (void)store.Cell(store.RowCount() - 1, 4);
        (void)store.CurrentRow();
        std::this_thread::yield();
    }
    for (auto& worker : workers) worker.join();

    store.RemoveListener(&listener);

    EXPECT_FALSE(lostTheirRow);
    EXPECT_EQ(listener.inserts, inserted);
    EXPECT_EQ(listener.cells, kWorkers * kRowsPerWorker * kRounds * 5 + inserted);
    EXPECT_EQ(store.RowCount(), 1 + kWorkers * kRowsPerWorker + inserted);
    for (const auto& ids : owned) {
        for (RowId id : ids) {
            const int row = store.RowOfId(id);
            ASSERT_GT(row, inserted);
            for (int column = 3; column <= 6; ++column) {
                ASSERT_EQ(store.Cell(row, column), TraceText(id, column, kRounds - 1));
            }
            ASSERT_EQ(store.Background(row, 0), static_cast<ColourRef>(id));
        }
    }
    for (int row = 1; row <= inserted; ++row) {
        ASSERT_EQ(store.Cell(row, 0), "new");
        ASSERT_EQ(store.Cell(row, 3), "");
        ASSERT_FALSE(store.Background(row, 0).has_value());
    }
}

TEST(GridStoreCurrentCellOfId, PutsTheCursorOnTheRowWhereverItMovedAndIgnoresAGoneRow)
{
    GridStore store(kGridColumnCount);
    Fill(store, 3);
    const RowId b = store.IdOfRow(2);
    store.InsertRowBefore(1);
    EXPECT_TRUE(store.SetCurrentCellOfId(b, 1));
    EXPECT_EQ(store.CurrentRow(), 3);
    EXPECT_EQ(store.CurrentColumn(), 1);

    EXPECT_FALSE(store.SetCurrentCellOfId(b, 7));
    EXPECT_FALSE(store.SetCurrentCellOfId(store.IdOfRow(0), 1));
    store.DeleteRow(3);
    EXPECT_FALSE(store.SetCurrentCellOfId(b, 1));
    EXPECT_FALSE(store.SetCurrentCellOfId(kNoRow, 1));
    EXPECT_EQ(store.CurrentRow(), -1);
}

TEST(GridStoreCurrentCellOfId, LandsOnItsRowWhileAnotherThreadInsertsRowsAtTheTop)
{
    // Finding the row and moving the cursor are one step: an insert at the
    // top in between would leave the cursor on the row above.
    for (int round = 0; round < 300; ++round) {
        GridStore store(kGridColumnCount);
        Fill(store, 20);
        const RowId target = store.IdOfRow(10);
        std::atomic<bool> go{false};
        std::thread inserter([&] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < 400; ++i) store.InsertRowBefore(1);
        });
        go = true;
        for (int i = 0; i < 50; ++i) store.SetCurrentCellOfId(target, 1);
        inserter.join();
        ASSERT_EQ(store.IdOfRow(store.CurrentRow()), target) << "round " << round;
    }
}

}  // namespace

namespace {

// A continuation row names its order's main row by identity, wherever rows
// move; a row read whole carries it, and a main row deleted leaves its
// continuation rows with none.
TEST(GridStore, ContinuationRowsKnowTheirMainRowAndRowsAreReadWhole)
{
    GridStore store(kGridColumnCount);
    Fill(store, 3);  // a b c
    const RowId mainRow = store.IdOfRow(2);
    store.InsertRowBefore(3);
    store.SetMainRowOfId(store.IdOfRow(3), mainRow);
    store.SetCell(3, 0, "b2");
    store.SetBackground(3, 0, kLastGridColumn, 0x00FF0000);
    store.MarkChangedOfId(store.IdOfRow(3));
    store.InsertRowBefore(1);  // every row moves down

    EXPECT_EQ(store.MainRowOf(4), mainRow);
    EXPECT_EQ(store.MainRowOf(3), mainRow) << "a main row names itself";
    const platform::GridRowSnapshot read = store.ReadRow(4);
    EXPECT_EQ(read.row, 4);
    EXPECT_EQ(read.id, store.IdOfRow(4));
    EXPECT_EQ(read.mainRow, mainRow);
    ASSERT_EQ(read.cells.size(), static_cast<size_t>(kGridColumnCount));
    EXPECT_EQ(read.cells[0], "b2");
    EXPECT_EQ(read.background, ColourRef{0x00FF0000});
    EXPECT_TRUE(read.markedChanged);
    EXPECT_EQ(store.ReadRow(0).row, -1) << "the title row is no data row";
    EXPECT_EQ(store.ReadRow(99).row, -1);

    const std::vector<platform::GridRowSnapshot> rows = store.ReadRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3].cells[0], "b2");
    EXPECT_EQ(rows[0].cells[0], "");

    store.DeleteRow(3);
    EXPECT_EQ(store.MainRowOf(3), kNoRow) << "its main row is gone";
}

// Every listener hears every change; a removed one hears no more.
TEST(GridStore, EveryListenerIsToldUntilItIsRemoved)
{
    GridStore store(kGridColumnCount);
    Recorder first, second;
    store.AddListener(&first);
    store.AddListener(&second);
    store.AppendRow();
    store.RemoveListener(&first);
    store.SetCell(1, 2, "x");
    store.RemoveListener(&second);
    store.AppendRow();
    EXPECT_EQ(first.notices, (std::vector<std::string>{"ins 1 1"}));
    EXPECT_EQ(second.notices, (std::vector<std::string>{"ins 1 1", "cells 1 2 2"}));
}

}  // namespace
