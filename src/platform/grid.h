#pragma once
// The grid control: the cells, rows, colours, current cell and selection of
// a grid store (grid_store.h), with the control's visibility, the places of
// its cells on the screen and the events the program handles. The Qt
// layer's grid (platform/qt/qt_grid.h) is a table view that is its own
// store; tests use a grid without a window.
//
// Threads: the store's operations may be called from any thread, as the
// store says; visibility, places and the events belong to the
// user-interface thread.
#include <functional>
#include <optional>

#include "platform/grid_store.h"
#include "platform/window_controls.h"

namespace platform {

// A rectangle on the screen, in pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Grid : public GridStore, public Control {
public:
    explicit Grid(int columnCount) : GridStore(columnCount) {}

    // The part of cell (row, column) that is seen on the screen; none for a
    // cell out of sight (scrolled away, in a hidden column, the grid not
    // shown) and for a grid without a window.
    virtual std::optional<ScreenRect> CellOnScreen(int /*row*/, int /*column*/) const { return std::nullopt; }

    // A view of the grid may show only some of its rows (the main window's
    // status filter). Whether it shows data row `row`: every data row when
    // nothing is filtered, and always for a grid without a window.
    virtual bool ShowsRow(int row) const { return row >= 1 && row < RowCount(); }
    // Brings every row into view again (the filter back to its entry that
    // shows all), for a routine that must show a row the filter hides.
    virtual void ShowEveryRow() {}

    // A double-click of the left button anywhere on the grid, after its
    // first click has moved the current cell as a click does.
    std::function<void()> OnDoubleClick;
    // The right mouse button released over the grid, after the press has
    // moved the current cell (a cell: that cell; the title row: row 1 of the
    // clicked column; elsewhere: unchanged).
    std::function<void()> OnRightButtonUp;
    // The keyboard asked for the context menu (the Menu key, Shift+F10)
    // while the grid had the focus; the current cell is as the keys left it.
    std::function<void()> OnMenuKey;
    // The user gave a column a new width with the mouse on the title row
    // (dragging the edge of its title, or a double-click on that edge that
    // fits the column to its texts), run once the button is released; the
    // store holds the new width already. Widths the program sets run
    // nothing.
    std::function<void(int column, int width)> OnColumnDragged;
};

}  // namespace platform
