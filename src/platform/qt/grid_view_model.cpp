#include "platform/qt/grid_view_model.h"

#include <QFont>

#include "platform/qt/grid_model.h"

namespace platform::qt {

namespace {

// The grid model's rows are the store's data rows.
constexpr int kFirstDataRow = 1;

}  // namespace

GridViewModel::GridViewModel(GridModel* source, QObject* parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    // A change of any column may change whether a row is shown.
    setFilterKeyColumn(-1);
    setSourceModel(source);
}

QModelIndex GridViewModel::ViewIndex(int storeRow, int column) const
{
    const int sourceRow = storeRow - kFirstDataRow;
    if (sourceModel() == nullptr || sourceRow < 0 || sourceRow >= sourceModel()->rowCount() || column < 0 ||
        column >= sourceModel()->columnCount())
        return QModelIndex();
    return mapFromSource(sourceModel()->index(sourceRow, column));
}

int GridViewModel::StoreRow(const QModelIndex& viewIndex) const
{
    if (!viewIndex.isValid()) return -1;
    const QModelIndex source = mapToSource(viewIndex);
    return source.isValid() ? source.row() + kFirstDataRow : -1;
}

int GridViewModel::StoreRowOfViewRow(int viewRow) const
{
    if (viewRow < 0 || viewRow >= rowCount()) return -1;
    return StoreRow(index(viewRow, 0));
}

void GridViewModel::SetRowFilter(std::function<bool(int storeRow)> accepts)
{
    accepts_ = std::move(accepts);
    RefilterRows();
}

void GridViewModel::RefilterRows()
{
    // Filtered afresh as one change of layout: told row range by row range,
    // thousands of scattered rows would make the view redo its rows for
    // each range.
    invalidate();
}

void GridViewModel::RefilterRow(int storeRow)
{
    const int sourceRow = storeRow - kFirstDataRow;
    if (sourceModel() == nullptr || sourceRow < 0 || sourceRow >= sourceModel()->rowCount()) return;
    // A proxy asks its filter again about the rows whose data change: the
    // source tells of a change of this row, as if its cells had changed.
    const QModelIndex first = sourceModel()->index(sourceRow, 0);
    const QModelIndex last = sourceModel()->index(sourceRow, sourceModel()->columnCount() - 1);
    emit sourceModel()->dataChanged(first, last);
}

void GridViewModel::SetItalicRows(std::function<bool(int storeRow)> italic)
{
    italic_ = std::move(italic);
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole});
}

QVariant GridViewModel::data(const QModelIndex& index, int role) const
{
    QVariant value = QSortFilterProxyModel::data(index, role);
    if (role != Qt::FontRole || !italic_ || !italic_(StoreRow(index))) return value;
    QFont font = value.canConvert<QFont>() ? value.value<QFont>() : QFont();
    font.setItalic(true);
    return font;
}

bool GridViewModel::filterAcceptsRow(int sourceRow, const QModelIndex& /*sourceParent*/) const
{
    return !accepts_ || accepts_(sourceRow + kFirstDataRow);
}

}  // namespace platform::qt
