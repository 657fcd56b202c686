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
// OnRightButtonUp; a double-click of the left button anywhere on the grid
// (cells, title row, the free area below the rows) runs OnDoubleClick, a
// double-click of another button nothing. A double-click on the edge
// between two titles is not the grid's: it fits the column to its texts,
// as a table's header does.
//
// Changed marks (grid_store.h): a marked row's texts are bold until the
// user chooses the row: a press of any mouse button on one of its cells, or
// a move of the current cell onto it with the mouse or the keys (the store's
// selection follows the user's moves, and selecting takes the mark away).
// Moves of the current cell that the program makes leave the mark.
//
// Column widths: widths the user gives columns with the mouse on the title
// row are written to the store and reported by OnColumnDragged at the
// button's release. The last shown column stretches to fill what the
// others leave of the grid's width, never narrower than its own width in
// the store; it follows the grid's size and the other columns' widths
// (once the mouse has let go of the title row).
//
// A cell whose text the column cuts shows the whole text, as plain text, as
// its tooltip; a cell whose text fits shows none.
//
// Keyboard: the arrow keys move the current cell; Tab and Shift+Tab leave
// the grid for the window's next or previous control. The Menu key and
// Shift+F10 run OnMenuKey, and so does a
// keyboard context-menu event (X11 sends one just before the Menu key's own
// press: the menu key then asks twice in a row).
//
// The selection stays visible, in the same colours, while the focus is
// elsewhere (the order search box): a row chosen from outside the grid is
// seen, and the view's selection and current cell moves are what Qt tells
// assistive technology.
#include <QTableView>
#include <functional>
#include <set>

#include "platform/grid.h"

namespace platform::qt {

class GridModel;
class GridViewModel;

class QtGrid : public QTableView, public platform::Grid {
public:
    explicit QtGrid(int columnCount, QWidget* parent = nullptr);
    ~QtGrid() override;
    QtGrid(const QtGrid&) = delete;
    QtGrid& operator=(const QtGrid&) = delete;

    void SetVisible(bool visible) override { setVisible(visible); }
    bool IsVisible() const override { return !isHidden(); }
    std::optional<ScreenRect> CellOnScreen(int row, int column) const override;
    bool ShowsRow(int row) const override;
    void ShowEveryRow() override;
    // What ShowEveryRow does: set by the window that filters the rows.
    void SetShowEveryRow(std::function<void()> showEveryRow) { showEveryRow_ = std::move(showEveryRow); }
    // The rows the view shows, for the window's filter.
    GridViewModel* ViewRows() const { return rows_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void updateGeometries() override;

private:
    void TakeWidthsOfTheMouse();
    void StretchLastColumn();
    bool TextIsCut(const QModelIndex& index) const;

    GridModel* model_ = nullptr;
    // What the view shows of the store (every store row meets a view row
    // there).
    GridViewModel* rows_ = nullptr;
    // The left button is held on the title row: width changes are the user's.
    bool widthsByMouse_ = false;
    // A left double-click reaches the title row; the header tells whether it
    // fell on a title or on an edge.
    bool leftDoubleClickOnTitles_ = false;
    // The last column is being stretched: its width changes are the grid's.
    bool stretching_ = false;
    std::set<int> columnsResizedByMouse_;
    std::function<void()> showEveryRow_;
};

}  // namespace platform::qt
