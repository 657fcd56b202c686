#pragma once
// The grid control: the cells, rows, colours, current cell and selection of
// a grid store (grid_store.h), with the control's visibility and the two
// mouse events the program handles. The Qt layer's grid (platform/qt/
// qt_grid.h) is a table view that is its own store; tests use a grid
// without a window.
//
// Threads: the store's operations may be called from any thread, as the
// store says; visibility and the events belong to the user-interface thread.
#include <functional>

#include "platform/grid_store.h"
#include "platform/window_controls.h"

namespace platform {

class Grid : public GridStore, public Control {
public:
    explicit Grid(int columnCount = 7) : GridStore(columnCount) {}

    // A double-click of the left button anywhere on the grid, after its
    // first click has moved the current cell as a click does.
    std::function<void()> OnDoubleClick;
    // The right mouse button released over the grid, after the press has
    // moved the current cell (a cell: that cell; the title row: row 1 of the
    // clicked column; elsewhere: unchanged).
    std::function<void()> OnRightButtonUp;
};

}  // namespace platform
