#pragma once
// What a grid's view shows of its store: the one place where store rows and
// the view's rows meet. A proxy over the grid model (grid_model.h, whose
// row i is store row i + 1) that shows the data rows a row filter accepts,
// in the store's order, and can show some of them in italics. Without a
// filter every data row is shown.
//
// User-interface thread only, like the models it stands over.
#include <QSortFilterProxyModel>

#include <functional>

namespace platform::qt {

class GridModel;

class GridViewModel final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    // The grid model must outlive this one.
    GridViewModel(GridModel* source, QObject* parent);

    // The view's index of store cell (row, column); invalid for the title
    // row, a row outside the store or one the filter hides.
    QModelIndex ViewIndex(int storeRow, int column) const;
    // The store row the view's index shows; -1 for an invalid index.
    int StoreRow(const QModelIndex& viewIndex) const;
    // The store row of the view's row `viewRow`; -1 outside.
    int StoreRowOfViewRow(int viewRow) const;

    // Which store rows are shown: null shows all. The filter is asked again
    // for rows whose cells change and for new rows; RefilterRows asks it
    // for every row.
    void SetRowFilter(std::function<bool(int storeRow)> accepts);
    void RefilterRows();
    // Asks the filter again about store row `storeRow` alone.
    void RefilterRow(int storeRow);
    // Which shown store rows are drawn in italics (null: none).
    void SetItalicRows(std::function<bool(int storeRow)> italic);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::function<bool(int)> accepts_;
    std::function<bool(int)> italic_;
};

}  // namespace platform::qt
