#pragma once
// The cells of a grid component: the one store of the order grid's state.
// Safe to use from any thread; the view (Qt layer) listens for changes and
// repaints on the user-interface thread. Row 0 is the title row and exists
// from the start, so RowCount() counts it and a grid with 1 row has no data.
//
// Every row carries a stable identity (RowId) so that work started for a
// row by its index can still find that row after rows were inserted or
// deleted above it.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/text.h"

namespace platform {

using RowId = std::uint64_t;
constexpr RowId kNoRow = 0;

// Windows colour value 0x00BBGGRR.
using ColourRef = std::uint32_t;

// One data row read whole, in one step under the store's lock.
struct GridRowSnapshot {
    int row = -1;            // its index when read; -1 outside the grid
    RowId id = kNoRow;       // its identity
    RowId mainRow = kNoRow;  // its order's main row (its own identity for a main row)
    std::vector<Text> cells;
    std::optional<ColourRef> background;  // of its first cell
    bool markedChanged = false;

    // The text of cell `column`; empty text outside the row.
    const Text& Cell(int column) const
    {
        static const Text empty;
        return column >= 0 && static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)]
                                                                         : empty;
    }
};

// Told about every change, on the thread that made it, after the store's
// own lock has been released. Row numbers are the store's (row 0 the title
// row).
class GridListener {
public:
    virtual ~GridListener() = default;
    virtual void RowsInserted(int firstRow, int count) = 0;
    virtual void RowsRemoved(int firstRow, int count) = 0;
    virtual void CellsChanged(int row, int firstColumn, int lastColumn) = 0;
    virtual void CurrentCellChanged(int row, int column) = 0;
    virtual void SelectionChanged(int row, int firstColumn, int lastColumn) = 0;
    virtual void ColumnWidthChanged(int column, int width) = 0;
};

class GridStore {
public:
    explicit GridStore(int columnCount);
    ~GridStore();
    GridStore(const GridStore&) = delete;
    GridStore& operator=(const GridStore&) = delete;

    int ColumnCount() const;
    // Rows including the title row.
    int RowCount() const;

    // Adds an empty row at the bottom; returns its index.
    int AppendRow();
    // The new empty row becomes row p and rows from p on move down; a p that
    // is not the index of an existing data row appends instead. Returns the
    // new row's index.
    int InsertRowBefore(int p);
    // Rows below r move up by one. Anything but a data row is ignored.
    void DeleteRow(int r);

    // The cell's text; a cell outside the grid reads as empty text.
    Text Cell(int row, int column) const;
    // Replaces the text only; colours stay. Outside the grid: ignored.
    void SetCell(int row, int column, const Text& text);

    // Colours cells firstColumn..lastColumn of `row`, indexes clipped.
    void SetBackground(int row, int firstColumn, int lastColumn, ColourRef colour);
    // The cell's background, or nothing when none was ever set.
    std::optional<ColourRef> Background(int row, int column) const;

    // Moves the current cell only: a changed mark stays (see below).
    void SetCurrentCell(int row, int column);
    // The current cell's row, or -1 when there is none.
    int CurrentRow() const;
    int CurrentColumn() const;
    // Selects cells of one row (-1: nothing selected). The row loses its
    // changed mark: selecting a row is how the seller takes it in.
    void SelectCells(int row, int firstColumn, int lastColumn);
    struct Selection {
        int row = -1;
        int firstColumn = -1;
        int lastColumn = -1;
    };
    Selection SelectedCells() const;

    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;

    // Stable identity of a row (kNoRow outside the grid), and the current
    // index of an identity (-1 once that row has been deleted).
    RowId IdOfRow(int row) const;
    int RowOfId(RowId id) const;

    // Text and background of a row found by identity, in one step under the
    // store's lock; -1 / kNoRow work as "gone" and writes are then dropped.
    Text CellOfId(RowId id, int column) const;
    std::optional<ColourRef> BackgroundOfId(RowId id, int column) const;
    // A colour the row keeps beside its cells, never shown, for its writer's
    // own use (the trace lookup keeps the last recognised word's colour
    // there); it goes with the row. Nothing until kept.
    void KeepColourOfId(RowId id, ColourRef colour);
    std::optional<ColourRef> KeptColourOfId(RowId id) const;
    void SetCellOfId(RowId id, int column, const Text& text);
    // Nothing as the colour takes the background away (the grid's plain one).
    void SetBackgroundOfId(RowId id, int firstColumn, int lastColumn, std::optional<ColourRef> colour);
    // Makes cell (row of `id`, column) the current cell, the row found and
    // the cursor moved in one step under the store's lock, so a row inserted
    // or deleted meanwhile on another thread cannot put the cursor on a
    // neighbour. False, and the cursor left alone, when the row is gone or
    // the column is outside the grid.
    bool SetCurrentCellOfId(RowId id, int column);

    // The changed mark: a row whose status word changed at a refresh and that
    // the seller has not chosen since; the view shows its texts in bold. Set
    // by the trace lookup, taken away by selecting the row (SelectCells) or
    // by UnmarkChanged (the seller's click on the row), gone with the row.
    // Moving the current cell leaves it. Each change of a row's mark is told
    // to the listener as a change of the row's cells, and to the marks
    // watcher.
    void MarkChangedOfId(RowId id);
    void UnmarkChanged(int row);
    // False outside the grid.
    bool IsMarkedChanged(int row) const;
    int MarkedChangedRowCount() const;
    // Called after the number of marked rows may have changed (a mark set or
    // taken away, a marked row deleted), on the thread that changed it, once
    // the store's lock has been released; it may read the store. One watcher
    // at a time; an empty function detaches, waiting for a call in progress.
    void SetChangedMarksWatcher(std::function<void()> watcher);

    // The order group: each further parcel's row of an order (a
    // continuation row) names its order's main row, set by the writer of
    // the rows; the mark goes with the row. The store keeps the texts as
    // written: the group is known by identity, not by a text. A new main
    // row is told to the listeners as a change of the row's first cell.
    void SetMainRowOfId(RowId continuation, RowId mainRow);
    // The identity of `row`'s order's main row: its own for a main row;
    // kNoRow outside the grid or when its main row was deleted.
    RowId MainRowOf(int row) const;

    // A data row read whole (texts, first cell's background, changed mark,
    // its order's main row) in one step, so that a row half written on
    // another thread is never seen; outside the grid its row is -1.
    GridRowSnapshot ReadRow(int row) const;
    // Every data row, top to bottom, read in one step.
    std::vector<GridRowSnapshot> ReadRows() const;

    // Listeners (the view, the counts of its filter, …) are told of every
    // change in the order they were added. Removing one waits for a call
    // to it in progress on another thread; a listener may not add or
    // remove listeners from inside a call.
    void AddListener(GridListener* listener);
    void RemoveListener(GridListener* listener);

private:
    struct State;
    State* state_;
};

}  // namespace platform
