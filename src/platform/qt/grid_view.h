#pragma once
// The view of a GridStore: a QTableView over a model that reads the store.
// Row 0 of the store (the title row) is shown as the horizontal header; data
// rows follow. Column widths, backgrounds, the current cell and the selection
// follow the store, and changes made from worker threads are repainted on the
// user-interface thread.
class QTableView;
class QWidget;

namespace platform {
class GridStore;
}

namespace platform::qt {

QTableView* CreateGridView(GridStore& store, QWidget* parent);

}  // namespace platform::qt
