#pragma once
// The item model over a GridStore. Store row 0 (the title row) is the
// horizontal header; model row i is store row i + 1. A row with the changed
// mark (grid_store.h) gives its cells a bold font.
//
// The model is the store's listener. Changes made on the model's own thread
// (the user-interface thread) are passed to the views at once, with proper
// row insert and remove notices. Changes made on any other thread are
// gathered into one pending record (a dirty range of cells plus flags) and
// handed over by a single queued call, so a burst of writes from worker
// threads costs a handful of repaints, not one event per write. Row inserts
// or deletes from other threads end in a model reset.
#include <QAbstractTableModel>
#include <climits>
#include <mutex>

#include "platform/grid_store.h"

namespace platform::qt {

class GridModel final : public QAbstractTableModel, private GridListener {
    Q_OBJECT

public:
    // The store must outlive the model.
    GridModel(GridStore& store, QObject* parent);
    ~GridModel() override;

    GridStore& Store() const { return store_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // True while rows are being inserted, removed or reset: moves of a view's
    // current index at such a time are Qt's own, not the user's.
    bool ChangingRows() const { return changingRows_; }

signals:
    // Emitted on the model's thread when the store's state changed.
    void StoreCurrentCellChanged();
    void StoreSelectionChanged();
    // column -1: every column.
    void StoreColumnWidthChanged(int column);
    // After rows were inserted, removed or reset; views re-apply the
    // store's current cell and selection.
    void StoreRowsChanged();

private:
    // What a worker thread changed since the last hand-over.
    struct Pending {
        bool posted = false;
        bool rows = false;
        bool currentCell = false;
        bool selection = false;
        bool widths = false;
        int firstRow = INT_MAX;
        int lastRow = -1;
        int firstColumn = INT_MAX;
        int lastColumn = -1;
    };

    void RowsInserted(int firstRow, int count) override;
    void RowsRemoved(int firstRow, int count) override;
    void CellsChanged(int row, int firstColumn, int lastColumn) override;
    void CurrentCellChanged(int row, int column) override;
    void SelectionChanged(int row, int firstColumn, int lastColumn) override;
    void ColumnWidthChanged(int column, int width) override;

    bool OnOwnThread() const;
    // Records a change from another thread; posts the hand-over if needed.
    template <typename Change>
    void Defer(Change change);
    // The queued hand-over, on the model's thread.
    void HandOver();
    // Takes a pending row change away from the record; true if there was one.
    bool TakePendingRows();
    void ResetRows();
    // Tells views about changed store cells (store row numbers).
    void AnnounceCells(int firstRow, int lastRow, int firstColumn, int lastColumn);

    GridStore& store_;
    const int columns_;
    // Data rows as the views were last told.
    int rows_ = 0;
    bool changingRows_ = false;

    std::mutex pendingMutex_;
    Pending pending_;
};

}  // namespace platform::qt
