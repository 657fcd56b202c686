/*
 * Presents a GridStore as a flat Qt table: store row 0 feeds the horizontal header, and data()
 * turns each cell's text, background and changed mark into display text, brushes and a bold font.
 * The store calls the listener methods from any thread. On the model's thread they tell views at
 * once. Elsewhere Defer merges them into pending_ under pendingMutex_, and one queued HandOver
 * tells views later.
 */
#include "platform/qt/grid_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QMetaObject>
#include <QScopedValueRollback>
#include <QString>
#include <QThread>
#include <algorithm>

#include "platform/text.h"

namespace platform::qt {

namespace {

QString QStringOfText(const Text& text)
{
    return QString::fromStdString(Utf8FromGbk(text));
}

// A Windows colour value is 0x00BBGGRR.
QColor QColorOf(ColourRef colour)
{
    // Example: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

}  // namespace

GridModel::GridModel(GridStore& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store), columns_(store.ColumnCount())
{
    store_.AddListener(this);
    // Store row 0 is the header, so a store of 5 rows gives 4 model rows; an empty store gives 0,
    // not -1.
    rows_ = std::max(store_.RowCount() - 1, 0);
}

GridModel::~GridModel()
{
    // Waits for a call in progress on a worker thread; hand-overs already
    // posted die with this object.
    store_.RemoveListener(this);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

namespace {

// Perceived brightness below about half: the light status colours (light
// blue, green, silver) keep black text.
bool IsDark(const QColor& colour)
{
    constexpr int kDarkBelow = 135;
    // Weighted sum of the channels: blue (0,0,255) gives 29, which is dark, so its text is white;
    // silver (192,192,192) gives 192, which is light, so its text is black.
    return (299 * colour.red() + 587 * colour.green() + 114 * colour.blue()) / 1000 < kDarkBelow;
}

}  // namespace

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return QVariant();
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole: return QStringOfText(store_.Cell(row, index.column()));
    case Qt::BackgroundRole:
        if (const auto colour = store_.Background(row, index.column())) {
            return QBrush(QColorOf(*colour));
        }
        return QVariant();
    case Qt::ForegroundRole:
        // White text on the dark status colours (blue, teal, grey, red) and
        // black on the light ones, whatever the desktop's own text colour, so
        // that it stays readable; the backgrounds stay exactly as set.
        if (const auto colour = store_.Background(row, index.column())) {
            return QBrush(IsDark(QColorOf(*colour)) ? Qt::white : Qt::black);
        }
        return QVariant();
    case Qt::FontRole:
        // Bold only: the view's own font fills in the rest.
        if (store_.IsMarkedChanged(row)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    default: return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return QStringOfText(store_.Cell(0, section));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool GridModel::OnOwnThread() const
{
    return QThread::currentThread() == thread();
}

template <typename Change>
void GridModel::Defer(Change change)
{
    // Only the first change since the last hand-over posts the queued call. Later ones merge into
    // the record under the lock, so a burst of worker writes costs one HandOver.
    bool post;
    {
        std::lock_guard<std::mutex> hold(pendingMutex_);
        change(pending_);
        post = !pending_.posted;
        pending_.posted = true;
    }
    if (post)
        QMetaObject::invokeMethod(
            this, [this] { HandOver(); }, Qt::QueuedConnection);
}

void GridModel::HandOver()
{
    Pending taken;
    {
        // Takes and clears the record under the lock, posted flag included, so workers can record
        // and post again while views are told outside it.
        std::lock_guard<std::mutex> hold(pendingMutex_);
        taken = pending_;
        pending_ = Pending();
    }
    // A reset already repaints every cell, so the cell range is then skipped. A firstRow of
    // INT_MAX with a lastRow of -1 means no cells were recorded.
    if (taken.rows) {
        ResetRows();
    } else if (taken.firstRow <= taken.lastRow) {
        AnnounceCells(taken.firstRow, taken.lastRow, taken.firstColumn, taken.lastColumn);
    }
    // Which columns changed is not recorded across threads, so -1 names every column.
    if (taken.widths) emit StoreColumnWidthChanged(-1);
    if (taken.currentCell) emit StoreCurrentCellChanged();
    if (taken.selection) emit StoreSelectionChanged();
}

bool GridModel::TakePendingRows()
{
    // If a worker's row change has not been handed over yet, rows_ may not match the store, so the
    // own-thread row handlers reset instead. Taking the flag keeps the later hand-over from
    // resetting again.
    std::lock_guard<std::mutex> hold(pendingMutex_);
    const bool rows = pending_.rows;
    pending_.rows = false;
    return rows;
}

void GridModel::ResetRows()
{
    {
        // Set while views hear of the reset and restored before StoreRowsChanged is emitted.
        QScopedValueRollback<bool> changing(changingRows_, true);
        beginResetModel();
        rows_ = std::max(store_.RowCount() - 1, 0);
        endResetModel();
    }
    emit StoreRowsChanged();
}

void GridModel::AnnounceCells(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, columns_ - 1);
    if (firstColumn > lastColumn) return;
    if (firstRow == 0) emit headerDataChanged(Qt::Horizontal, firstColumn, lastColumn);
    // Example: store rows 0..3 and columns -2..9, with 5 columns and rows_ of 2. The columns clamp
    // to 0..4, the header is told, and model rows 0..1 are told.
    const int first = std::max(firstRow, 1) - 1;
    const int last = std::min(lastRow - 1, rows_ - 1);
    if (first <= last) emit dataChanged(index(first, firstColumn), index(last, lastColumn));
}

void GridModel::RowsInserted(int firstRow, int count)
{
    if (!OnOwnThread()) {
        Defer([](Pending& p) { p.rows = true; });
        return;
    }
    // TakePendingRows is tested first, so its flag is always taken. With rows_ of 3, inserting at
    // store row 4 appends at model row 3; inserting at store row 5 or at the title row resets.
    if (TakePendingRows() || count < 1 || firstRow < 1 || firstRow - 1 > rows_) {
        ResetRows();
        return;
    }
    {
        QScopedValueRollback<bool> changing(changingRows_, true);
        beginInsertRows(QModelIndex(), firstRow - 1, firstRow - 1 + count - 1);
        rows_ += count;
        endInsertRows();
    }
    emit StoreRowsChanged();
}

void GridModel::RowsRemoved(int firstRow, int count)
{
    if (!OnOwnThread()) {
        Defer([](Pending& p) { p.rows = true; });
        return;
    }
    // With rows_ of 3, removing 2 at store row 2 takes model rows 1..2; removing 2 at store row 3
    // would reach past the end, so it resets.
    if (TakePendingRows() || count < 1 || firstRow < 1 || firstRow - 1 + count > rows_) {
        ResetRows();
        return;
    }
    {
        QScopedValueRollback<bool> changing(changingRows_, true);
        beginRemoveRows(QModelIndex(), firstRow - 1, firstRow - 1 + count - 1);
        rows_ -= count;
        endRemoveRows();
    }
    emit StoreRowsChanged();
}

void GridModel::CellsChanged(int row, int firstColumn, int lastColumn)
{
    if (OnOwnThread()) {
        AnnounceCells(row, row, firstColumn, lastColumn);
        return;
    }
    // The capture by reference works because Defer runs the change at once. The range grows to a
    // rectangle: store rows 2 and 7 in columns 1 and 3 give rows 2..7 and columns 1..3.
    Defer([&](Pending& p) {
        p.firstRow = std::min(p.firstRow, row);
        p.lastRow = std::max(p.lastRow, row);
        p.firstColumn = std::min(p.firstColumn, firstColumn);
        p.lastColumn = std::max(p.lastColumn, lastColumn);
    });
}

// The position is not passed on; receivers read it from the store.
void GridModel::CurrentCellChanged(int, int)
{
    if (OnOwnThread()) {
        emit StoreCurrentCellChanged();
        return;
    }
    Defer([](Pending& p) { p.currentCell = true; });
}

void GridModel::SelectionChanged(int, int, int)
{
    if (OnOwnThread()) {
        emit StoreSelectionChanged();
        return;
    }
    Defer([](Pending& p) { p.selection = true; });
}

void GridModel::ColumnWidthChanged(int column, int)
{
    if (OnOwnThread()) {
        emit StoreColumnWidthChanged(column);
        return;
    }
    Defer([](Pending& p) { p.widths = true; });
}

}  // namespace platform::qt
