#include "platform/qt/qt_grid.h"

#include <QAbstractItemDelegate>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QScopedValueRollback>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "platform/grid_store.h"
#include "platform/qt/grid_model.h"
#include "platform/qt/grid_view_model.h"
#include "platform/qt/run_handler.h"

namespace platform::qt {

namespace {

// Keeps a table view and the store in agreement: the store's column widths,
// current cell and selection are shown by the view, and the user's moves of
// the current cell are written back to the store. Lives as a child of the
// view.
class GridViewBinder final : public QObject {
public:
    GridViewBinder(QTableView* view, GridModel* model, GridViewModel* rows)
        : QObject(view), view_(view), model_(model), rows_(rows), store_(model->Store())
    {
        connect(model_, &GridModel::StoreColumnWidthChanged, this,
                [this](int column) { ApplyWidths(column); });
        connect(model_, &GridModel::StoreCurrentCellChanged, this, [this] { ApplyCurrentCell(true); });
        connect(model_, &GridModel::StoreSelectionChanged, this, [this] { ApplySelection(); });
        connect(model_, &GridModel::StoreRowsChanged, this, [this] {
            ApplyCurrentCell(false);
            ApplySelection();
        });
        // Rows the filter shows or hides: the view's current cell and
        // selection follow the store's again where they are shown.
        // (Rows the store itself inserts or removes are followed once the
        // model has them all: StoreRowsChanged.)
        const auto followStore = [this] {
            if (model_->ChangingRows()) return;
            ApplyCurrentCell(false);
            ApplySelection();
        };
        connect(rows_, &QAbstractItemModel::layoutChanged, this, followStore);
        connect(rows_, &QAbstractItemModel::rowsInserted, this, followStore);
        connect(rows_, &QAbstractItemModel::rowsRemoved, this, followStore);
        connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) { TakeCurrentFromView(current); });
        connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { TakeSelectionFromView(); });
        ApplyWidths(-1);
        ApplyCurrentCell(true);
        ApplySelection();
    }

private:
    QModelIndex StoreIndex(int row, int column) const { return rows_->ViewIndex(row, column); }

    // Width 0 hides the column.
    void ApplyWidths(int column)
    {
        const int first = column < 0 ? 0 : column;
        const int last = column < 0 ? model_->columnCount() - 1 : column;
        for (int c = first; c <= last && c < model_->columnCount(); ++c) {
            const int width = store_.ColumnWidth(c);
            view_->setColumnHidden(c, width <= 0);
            if (width > 0) view_->setColumnWidth(c, width);
        }
    }

    void ApplyCurrentCell(bool scroll)
    {
        if (fromView_) return;
        QScopedValueRollback<bool> applying(applying_, true);
        const QModelIndex index = StoreIndex(store_.CurrentRow(), store_.CurrentColumn());
        if (!index.isValid()) {
            view_->selectionModel()->clearCurrentIndex();
            return;
        }
        view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (scroll) view_->scrollTo(index);
    }

    void ApplySelection()
    {
        if (fromView_) return;
        QScopedValueRollback<bool> applying(applying_, true);
        const GridStore::Selection selection = store_.SelectedCells();
        const QModelIndex first = StoreIndex(selection.row, selection.firstColumn);
        const QModelIndex last = StoreIndex(selection.row, selection.lastColumn);
        if (!first.isValid() || !last.isValid()) {
            view_->selectionModel()->clearSelection();
            return;
        }
        view_->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    }

    // The user moved the current cell (mouse or keys): the store follows, and
    // its selection becomes that one cell, as the view shows it.
    void TakeCurrentFromView(const QModelIndex& current)
    {
        if (applying_ || model_->ChangingRows() || !current.isValid()) return;
        const int row = rows_->StoreRow(current);
        if (row < 1) return;
        QScopedValueRollback<bool> fromView(fromView_, true);
        store_.SetCurrentCell(row, current.column());
        store_.SelectCells(row, current.column(), current.column());
    }

    // The user selected a cell without moving the current cell (a click on
    // the current cell after the selection was taken away): the store
    // follows too.
    void TakeSelectionFromView()
    {
        if (applying_ || model_->ChangingRows()) return;
        const QModelIndexList selected = view_->selectionModel()->selectedIndexes();
        if (selected.size() != 1) return;
        const QModelIndex cell = selected.front();
        const int row = rows_->StoreRow(cell);
        const GridStore::Selection held = store_.SelectedCells();
        if (row < 1 ||
            (held.row == row && held.firstColumn == cell.column() && held.lastColumn == cell.column()))
            return;
        QScopedValueRollback<bool> fromView(fromView_, true);
        store_.SelectCells(row, cell.column(), cell.column());
    }

    QTableView* const view_;
    GridModel* const model_;
    GridViewModel* const rows_;
    GridStore& store_;
    // Set while the view is being brought in line with the store, and while
    // the store is being told about a move made in the view: each side's
    // echo of the other's change is ignored.
    bool applying_ = false;
    bool fromView_ = false;
};

QFont GridFont(const QFont& base)
{
    QFont font(base);
    font.setFamilies(QStringList{"Noto Sans CJK SC", "Microsoft YaHei", "SimSun"});
    font.setPointSize(10);
    return font;
}

}  // namespace

QtGrid::QtGrid(int columnCount, QWidget* parent) : QTableView(parent), Grid(columnCount)
{
    model_ = new GridModel(*this, this);
    rows_ = new GridViewModel(model_, this);
    setModel(rows_);

    setFont(GridFont(font()));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the grid for the window's next control; the arrow keys
    // move between cells.
    setTabKeyNavigation(false);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(QFontMetrics(font()).height() + 6);

    QHeaderView* titles = horizontalHeader();
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    titles->setMinimumSectionSize(1);
    titles->viewport()->installEventFilter(this);
    // The store's widths reach the view unchanged: a section that differs
    // from its store width was resized by the user.
    connect(titles, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (widthsByMouse_ && width > 0 && width != ColumnWidth(column))
            columnsResizedByMouse_.insert(column);
        StretchLastColumn();
    });
    // The title row tells a double-click on a title (or beside the last one)
    // from one on the edge between two titles, which fits the column to its
    // texts: only the former is the grid's double-click.
    connect(titles, &QHeaderView::sectionDoubleClicked, this, [this] {
        if (std::exchange(leftDoubleClickOnTitles_, false)) RunHandler(OnDoubleClick);
    });
    connect(titles, &QHeaderView::sectionHandleDoubleClicked, this,
            [this] { leftDoubleClickOnTitles_ = false; });

    new GridViewBinder(this, model_, rows_);
}

// The model listens to the store, which goes before the view's children:
// the model goes first.
QtGrid::~QtGrid()
{
    setModel(nullptr);
    delete rows_;
    rows_ = nullptr;
    delete model_;
    model_ = nullptr;
}

// A press on the cell that is current and selected already moves nothing
// in the store: the row's mark goes here.
void QtGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex pressed = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
    if (pressed.isValid()) UnmarkChanged(rows_->StoreRow(pressed));
}

void QtGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) RunHandler(OnRightButtonUp);
}

// Without the focus Qt paints the selection in the palette's inactive
// colours, which a desktop's theme may make hardly differ from the cells':
// the grid paints it in the active ones, whatever the palette is by then.
void QtGrid::initViewItemOption(QStyleOptionViewItem* option) const
{
    QTableView::initViewItemOption(option);
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        option->palette.setBrush(QPalette::Inactive, role, option->palette.brush(QPalette::Active, role));
    }
}

// Qt's view reports a double-click of any button, and only on a cell.
void QtGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) RunHandler(OnDoubleClick);
}

bool QtGrid::ShowsRow(int row) const
{
    return rows_ != nullptr && rows_->ViewIndex(row, 0).isValid();
}

void QtGrid::ShowEveryRow()
{
    RunHandler(showEveryRow_);
}

std::optional<ScreenRect> QtGrid::CellOnScreen(int row, int column) const
{
    const QModelIndex index = rows_ != nullptr ? rows_->ViewIndex(row, column) : QModelIndex();
    if (!index.isValid() || isColumnHidden(column) || !viewport()->isVisible()) return std::nullopt;
    const QRect seen = visualRect(index).intersected(viewport()->rect());
    if (seen.isEmpty()) return std::nullopt;
    const QPoint topLeft = viewport()->mapToGlobal(seen.topLeft());
    return ScreenRect{topLeft.x(), topLeft.y(), seen.width(), seen.height()};
}

namespace {

bool AsksForContextMenu(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

}  // namespace

void QtGrid::keyPressEvent(QKeyEvent* event)
{
    if (!AsksForContextMenu(*event)) {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
    RunHandler(OnMenuKey);
}

// A context-menu event of the mouse is the right button's, handled at its
// release: it goes on to the window as before.
void QtGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Keyboard) {
        QTableView::contextMenuEvent(event);
        return;
    }
    event->accept();
    RunHandler(OnMenuKey);
}

// The title row: a right press makes row 1 current in the clicked column,
// the release is the grid's right-button release too, and a left
// double-click off the titles' edges is the grid's double-click (the header
// says which it was as it handles the event). While the left button is held
// (a drag of a title's edge, or the double-click on it that fits the
// column), width changes are the user's; they are taken at its release,
// which resizes nothing. The events go on to the header.
bool QtGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton && rows_->rowCount() > 0) {
            // The first row shown becomes current.
            const int column = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
            if (column >= 0) SetCurrentCell(rows_->StoreRowOfViewRow(0), column);
        } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton) {
            RunHandler(OnRightButtonUp);
        } else if (type == QEvent::MouseButtonDblClick) {
            leftDoubleClickOnTitles_ = mouse->button() == Qt::LeftButton;
            if (leftDoubleClickOnTitles_) widthsByMouse_ = true;
        } else if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            widthsByMouse_ = true;
        } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            TakeWidthsOfTheMouse();
        }
    }
    return QTableView::eventFilter(watched, event);
}

void QtGrid::TakeWidthsOfTheMouse()
{
    widthsByMouse_ = false;
    const std::set<int> columns = std::exchange(columnsResizedByMouse_, {});
    for (const int column : columns) {
        if (isColumnHidden(column)) continue;
        const int width = columnWidth(column);
        SetColumnWidth(column, width);
        const std::function<void(int, int)> dragged = OnColumnDragged;
        RunHandler([&] {
            if (dragged) dragged(column, width);
        });
    }
    StretchLastColumn();
}

void QtGrid::updateGeometries()
{
    QTableView::updateGeometries();
    StretchLastColumn();
}

// While the mouse holds the title row the columns keep the widths it gives
// them; the stretch follows at the release.
void QtGrid::StretchLastColumn()
{
    if (stretching_ || widthsByMouse_ || model_ == nullptr) return;
    int last = model_->columnCount() - 1;
    while (last >= 0 && isColumnHidden(last)) --last;
    if (last < 0) return;
    int others = 0;
    for (int column = 0; column < last; ++column) {
        if (!isColumnHidden(column)) others += columnWidth(column);
    }
    const int width = std::max(ColumnWidth(last), viewport()->width() - others);
    if (width <= 0 || width == columnWidth(last)) return;
    QScopedValueRollback<bool> stretching(stretching_, true);
    setColumnWidth(last, width);
}

// Tooltips: the whole text of a cell the column cuts, nothing elsewhere.
bool QtGrid::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
    if (text.isEmpty() || !TextIsCut(index)) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // As plain text: marketplace texts may hold what reads as markup.
    QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), viewport(),
                       visualRect(index));
    return true;
}

// Cut as the cell is painted: the room its delegate asks for (the text and
// the style's margins) is wider than the cell.
bool QtGrid::TextIsCut(const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    const QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
    return delegate != nullptr && delegate->sizeHint(option, index).width() > option.rect.width();
}

}  // namespace platform::qt
