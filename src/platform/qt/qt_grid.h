#pragma once
// The grid control on Qt: a QTableView that is its own grid store
// (platform/grid.h). Row 0 of the store (the title row) is shown as the
// horizontal header; data rows follow. Column widths, backgrounds, the
// current cell and the selection follow the store, and changes made from
// worker threads are repainted on the user-interface thread. The user's
// moves of the current cell (mouse, keys) are written back to the store.
//
// Mouse: a left or right click on a cell makes it current; a right click on
// the title row makes row 1 current in the clicked column; a right click
// elsewhere leaves the current cell. Releasing the right button then runs
// OnRightButtonUp, a double-click on a cell runs OnDoubleClick.
#include <QTableView>

#include "platform/grid.h"

namespace platform::qt {

class GridModel;

class QtGrid : public QTableView, public platform::Grid {
public:
    explicit QtGrid(int columnCount = 7, QWidget* parent = nullptr);
    ~QtGrid() override;
    QtGrid(const QtGrid&) = delete;
    QtGrid& operator=(const QtGrid&) = delete;

    void SetVisible(bool visible) override { setVisible(visible); }
    bool IsVisible() const override { return !isHidden(); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridModel* model_ = nullptr;
};

}  // namespace platform::qt
