#include "platform/grid_store.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Width of a column that was never given one.
constexpr int kDefaultColumnWidth = 100;

// One row of the grid. Texts and colours are allocated on their first write,
// so a row that holds nothing costs only this record.
struct Row {
    RowId id = kNoRow;
    std::unique_ptr<Text[]> cells;
    std::unique_ptr<std::optional<ColourRef>[]> colours;
    std::optional<ColourRef> keptColour;
    RowId mainRow = kNoRow;  // set on a continuation row
    bool markedChanged = false;
};

}  // namespace

struct GridStore::State {
    explicit State(int columns) : columnCount(columns), indexOfId{-1}, widths(columns, kDefaultColumnWidth) {}

    const int columnCount;

    // Guards everything below up to the listener.
    mutable std::mutex mutex;
    std::vector<Row> rows;
    // Index of every row id ever issued (the vector is indexed by the id):
    // -1 once the row is deleted. Entries of rows at or after staleFrom may
    // be out of date after rows were inserted or deleted; every lookup checks
    // its answer against rows[index].id and repairs the tail on a miss, so a
    // burst of inserts at the top costs nothing until a row is looked up.
    mutable std::vector<int> indexOfId;
    mutable std::size_t staleFrom = 0;
    RowId nextId = 1;
    int currentRow = -1;
    int currentColumn = -1;
    Selection selection;
    std::vector<int> widths;
    // Rows with the changed mark.
    int markedCount = 0;

    // Held while a listener or the marks watcher is called, so that
    // detaching waits for calls in progress on other threads. Recursive: a
    // listener may write the store.
    std::recursive_mutex listenerMutex;
    std::vector<GridListener*> listeners;
    std::function<void()> marksWatcher;

    int RowCount() const { return static_cast<int>(rows.size()); }
    bool IsRow(int row) const { return row >= 0 && row < RowCount(); }
    bool IsDataRow(int row) const { return row >= 1 && row < RowCount(); }
    bool IsColumn(int column) const { return column >= 0 && column < columnCount; }

    // Makes a new empty row with a fresh identity at index `at`.
    void CreateRow(int at)
    {
        const RowId id = nextId++;
        rows.insert(rows.begin() + at, Row{id, nullptr, nullptr, std::nullopt, kNoRow, false});
        indexOfId.push_back(at);
        if (at + 1 < RowCount()) {
            staleFrom = std::min(staleFrom, static_cast<std::size_t>(at + 1));
        }
    }

    void RemoveRow(int at)
    {
        if (rows[at].markedChanged) --markedCount;
        indexOfId[rows[at].id] = -1;
        rows.erase(rows.begin() + at);
        staleFrom = std::min(staleFrom, static_cast<std::size_t>(at));
    }

    int Locate(RowId id) const
    {
        if (id == kNoRow || id >= nextId) return -1;
        const int index = indexOfId[id];
        if (index < 0) return -1;
        if (index < RowCount() && rows[index].id == id) return index;
        for (std::size_t i = staleFrom; i < rows.size(); ++i) {
            indexOfId[rows[i].id] = static_cast<int>(i);
        }
        staleFrom = rows.size();
        return indexOfId[id];
    }

    // Clips firstColumn..lastColumn to the grid; false when nothing is left.
    bool ClipColumns(int& firstColumn, int& lastColumn) const
    {
        firstColumn = std::max(firstColumn, 0);
        lastColumn = std::min(lastColumn, columnCount - 1);
        return firstColumn <= lastColumn;
    }

    Text CellAt(int row, int column) const
    {
        if (!IsRow(row) || !IsColumn(column) || !rows[row].cells) return Text();
        return rows[row].cells[column];
    }

    bool WriteCell(int row, int column, const Text& text)
    {
        if (!IsRow(row) || !IsColumn(column)) return false;
        Row& target = rows[row];
        if (!target.cells) {
            if (text.empty()) return true;
            target.cells = std::make_unique<Text[]>(columnCount);
        }
        target.cells[column] = text;
        return true;
    }

    RowId MainRowAt(int row) const
    {
        if (!IsDataRow(row)) return kNoRow;
        const RowId mainRow = rows[row].mainRow;
        if (mainRow == kNoRow) return rows[row].id;
        return Locate(mainRow) >= 0 ? mainRow : kNoRow;
    }

    GridRowSnapshot SnapshotAt(int row) const
    {
        GridRowSnapshot snapshot;
        if (!IsDataRow(row)) return snapshot;
        const Row& source = rows[row];
        snapshot.row = row;
        snapshot.id = source.id;
        snapshot.mainRow = MainRowAt(row);
        snapshot.cells.resize(static_cast<std::size_t>(columnCount));
        if (source.cells) {
            for (int column = 0; column < columnCount; ++column)
                snapshot.cells[static_cast<std::size_t>(column)] = source.cells[column];
        }
        if (source.colours) snapshot.background = source.colours[0];
        snapshot.markedChanged = source.markedChanged;
        return snapshot;
    }

    // Sets or takes away a data row's changed mark; true when it changed.
    bool Mark(int row, bool marked)
    {
        if (!IsDataRow(row) || rows[row].markedChanged == marked) return false;
        rows[row].markedChanged = marked;
        markedCount += marked ? 1 : -1;
        return true;
    }

    // Calls the listener, if one is attached; callers have released `mutex`.
    template <typename Call>
    void Notify(Call call)
    {
        std::lock_guard<std::recursive_mutex> hold(listenerMutex);
        for (GridListener* listener : listeners) {
            try {
                call(*listener);
            } catch (...) {
                // A listener's failure must not reach the writer of the grid.
            }
        }
    }

    // Tells that `row`'s mark changed: its cells to the listener, the count
    // to the watcher. Callers have released `mutex`.
    void NotifyMarkOf(int row)
    {
        Notify([&](GridListener& l) { l.CellsChanged(row, 0, columnCount - 1); });
        NotifyMarksWatcher();
    }

    void NotifyMarksWatcher()
    {
        std::lock_guard<std::recursive_mutex> hold(listenerMutex);
        const std::function<void()> watcher = marksWatcher;
        if (!watcher) return;
        try {
            watcher();
        } catch (...) {
            // As a listener's: the writer of the grid carries on.
        }
    }

    bool Colour(int row, int& firstColumn, int& lastColumn, std::optional<ColourRef> colour)
    {
        if (!IsRow(row) || !ClipColumns(firstColumn, lastColumn)) return false;
        Row& target = rows[row];
        if (!target.colours) {
            target.colours = std::make_unique<std::optional<ColourRef>[]>(columnCount);
        }
        for (int c = firstColumn; c <= lastColumn; ++c) target.colours[c] = colour;
        return true;
    }
};

GridStore::GridStore(int columnCount) : state_(new State(std::max(columnCount, 0)))
{
    state_->CreateRow(0);  // the title row
}

GridStore::~GridStore()
{
    delete state_;
}

int GridStore::ColumnCount() const
{
    return state_->columnCount;
}

int GridStore::RowCount() const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->RowCount();
}

int GridStore::AppendRow()
{
    int row;
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        row = state_->RowCount();
        state_->CreateRow(row);
    }
    state_->Notify([&](GridListener& l) { l.RowsInserted(row, 1); });
    return row;
}

int GridStore::InsertRowBefore(int p)
{
    int row;
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        State& s = *state_;
        row = s.IsDataRow(p) ? p : s.RowCount();
        s.CreateRow(row);
        if (s.currentRow >= row) ++s.currentRow;
        if (s.selection.row >= row) ++s.selection.row;
    }
    state_->Notify([&](GridListener& l) { l.RowsInserted(row, 1); });
    return row;
}

void GridStore::DeleteRow(int r)
{
    bool currentGone = false;
    bool selectionGone = false;
    bool markGone = false;
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        State& s = *state_;
        if (!s.IsDataRow(r)) return;
        markGone = s.rows[r].markedChanged;
        s.RemoveRow(r);
        if (s.currentRow == r) {
            s.currentRow = s.currentColumn = -1;
            currentGone = true;
        } else if (s.currentRow > r) {
            --s.currentRow;
        }
        if (s.selection.row == r) {
            s.selection = Selection();
            selectionGone = true;
        } else if (s.selection.row > r) {
            --s.selection.row;
        }
    }
    state_->Notify([&](GridListener& l) { l.RowsRemoved(r, 1); });
    if (currentGone) state_->Notify([&](GridListener& l) { l.CurrentCellChanged(-1, -1); });
    if (selectionGone) state_->Notify([&](GridListener& l) { l.SelectionChanged(-1, -1, -1); });
    if (markGone) state_->NotifyMarksWatcher();
}

Text GridStore::Cell(int row, int column) const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->CellAt(row, column);
}

void GridStore::SetCell(int row, int column, const Text& text)
{
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        if (!state_->WriteCell(row, column, text)) return;
    }
    state_->Notify([&](GridListener& l) { l.CellsChanged(row, column, column); });
}

void GridStore::SetBackground(int row, int firstColumn, int lastColumn, ColourRef colour)
{
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        if (!state_->Colour(row, firstColumn, lastColumn, colour)) return;
    }
    state_->Notify([&](GridListener& l) { l.CellsChanged(row, firstColumn, lastColumn); });
}

std::optional<ColourRef> GridStore::Background(int row, int column) const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    const State& s = *state_;
    if (!s.IsRow(row) || !s.IsColumn(column) || !s.rows[row].colours) return std::nullopt;
    return s.rows[row].colours[column];
}

void GridStore::SetCurrentCell(int row, int column)
{
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        State& s = *state_;
        if (row == -1) {
            column = -1;
        } else if (!s.IsDataRow(row) || !s.IsColumn(column)) {
            return;
        }
        s.currentRow = row;
        s.currentColumn = column;
    }
    state_->Notify([&](GridListener& l) { l.CurrentCellChanged(row, column); });
}

int GridStore::CurrentRow() const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->currentRow;
}

int GridStore::CurrentColumn() const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->currentColumn;
}

void GridStore::SelectCells(int row, int firstColumn, int lastColumn)
{
    bool unmarked = false;
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        State& s = *state_;
        if (row == -1) {
            firstColumn = lastColumn = -1;
        } else if (!s.IsDataRow(row) || !s.ClipColumns(firstColumn, lastColumn)) {
            return;
        }
        s.selection = Selection{row, firstColumn, lastColumn};
        unmarked = s.Mark(row, false);
    }
    state_->Notify([&](GridListener& l) { l.SelectionChanged(row, firstColumn, lastColumn); });
    if (unmarked) state_->NotifyMarkOf(row);
}

GridStore::Selection GridStore::SelectedCells() const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->selection;
}

void GridStore::SetColumnWidth(int column, int width)
{
    width = std::max(width, 0);
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        if (!state_->IsColumn(column)) return;
        state_->widths[column] = width;
    }
    state_->Notify([&](GridListener& l) { l.ColumnWidthChanged(column, width); });
}

int GridStore::ColumnWidth(int column) const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->IsColumn(column) ? state_->widths[column] : 0;
}

RowId GridStore::IdOfRow(int row) const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->IsRow(row) ? state_->rows[row].id : kNoRow;
}

int GridStore::RowOfId(RowId id) const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->Locate(id);
}

Text GridStore::CellOfId(RowId id, int column) const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->CellAt(state_->Locate(id), column);
}

void GridStore::SetCellOfId(RowId id, int column, const Text& text)
{
    int row;
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        row = state_->Locate(id);
        if (!state_->WriteCell(row, column, text)) return;
    }
    state_->Notify([&](GridListener& l) { l.CellsChanged(row, column, column); });
}

std::optional<ColourRef> GridStore::BackgroundOfId(RowId id, int column) const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    const State& s = *state_;
    const int row = s.Locate(id);
    if (!s.IsRow(row) || !s.IsColumn(column) || !s.rows[row].colours) return std::nullopt;
    return s.rows[row].colours[column];
}

void GridStore::KeepColourOfId(RowId id, ColourRef colour)
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    const int row = state_->Locate(id);
    if (state_->IsRow(row)) state_->rows[row].keptColour = colour;
}

std::optional<ColourRef> GridStore::KeptColourOfId(RowId id) const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    const int row = state_->Locate(id);
    return state_->IsRow(row) ? state_->rows[row].keptColour : std::nullopt;
}

void GridStore::SetMainRowOfId(RowId continuation, RowId mainRow)
{
    int row;
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        row = state_->Locate(continuation);
        if (!state_->IsDataRow(row) || mainRow == continuation || state_->rows[row].mainRow == mainRow)
            return;
        state_->rows[row].mainRow = mainRow;
    }
    // The group is part of the row as a view shows it (a filtered view
    // shows a further parcel under its order's main row).
    state_->Notify([&](GridListener& l) { l.CellsChanged(row, 0, 0); });
}

RowId GridStore::MainRowOf(int row) const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->MainRowAt(row);
}

GridRowSnapshot GridStore::ReadRow(int row) const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->SnapshotAt(row);
}

std::vector<GridRowSnapshot> GridStore::ReadRows() const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    std::vector<GridRowSnapshot> rows;
    rows.reserve(state_->rows.size());
    for (int row = 1; row < state_->RowCount(); ++row) rows.push_back(state_->SnapshotAt(row));
    return rows;
}

void GridStore::SetBackgroundOfId(RowId id, int firstColumn, int lastColumn, std::optional<ColourRef> colour)
{
    int row;
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        row = state_->Locate(id);
        if (!state_->Colour(row, firstColumn, lastColumn, colour)) return;
    }
    state_->Notify([&](GridListener& l) { l.CellsChanged(row, firstColumn, lastColumn); });
}

bool GridStore::SetCurrentCellOfId(RowId id, int column)
{
    int row;
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        State& s = *state_;
        row = s.Locate(id);
        if (!s.IsDataRow(row) || !s.IsColumn(column)) return false;
        s.currentRow = row;
        s.currentColumn = column;
    }
    state_->Notify([&](GridListener& l) { l.CurrentCellChanged(row, column); });
    return true;
}

void GridStore::MarkChangedOfId(RowId id)
{
    int row;
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        row = state_->Locate(id);
        if (!state_->Mark(row, true)) return;
    }
    state_->NotifyMarkOf(row);
}

void GridStore::UnmarkChanged(int row)
{
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        if (!state_->Mark(row, false)) return;
    }
    state_->NotifyMarkOf(row);
}

bool GridStore::IsMarkedChanged(int row) const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->IsRow(row) && state_->rows[row].markedChanged;
}

int GridStore::MarkedChangedRowCount() const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->markedCount;
}

void GridStore::SetChangedMarksWatcher(std::function<void()> watcher)
{
    std::lock_guard<std::recursive_mutex> hold(state_->listenerMutex);
    state_->marksWatcher = std::move(watcher);
}

void GridStore::AddListener(GridListener* listener)
{
    if (listener == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(state_->listenerMutex);
    state_->listeners.push_back(listener);
}

void GridStore::RemoveListener(GridListener* listener)
{
    std::lock_guard<std::recursive_mutex> hold(state_->listenerMutex);
    auto& listeners = state_->listeners;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

}  // namespace platform
