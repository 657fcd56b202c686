#include "shell/ui/status_filter_strip.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include "platform/qt/grid_view_model.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_text.h"
#include "shell/kept_filter_entry.h"
#include "shell/shell_texts.h"
#include "shell/ui/status_filter_tabs_accessible.h"

namespace {

// Changes of the grid within this time are counted together.
constexpr int kRecountDelayMs = 100;
// Rows that come to match within this time join the view together.
constexpr int kJoinDelayMs = 200;

}  // namespace

StatusFilterStrip::StatusFilterStrip(platform::qt::QtGrid* grid, QWidget* parent)
    : QWidget(parent), grid_(grid)
{
    setObjectName(QStringLiteral("StatusFilterStrip"));
    tabs_ = new FilterTabBar(this);
    tabs_->setObjectName(QStringLiteral("StatusFilterTabs"));
    tabs_->setAccessibleName(platform::qt::QStringFromGbk(texts::kStatusFilterName));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    // On a narrow window the tabs scroll; no label is ever cut.
    tabs_->setUsesScrollButtons(true);
    tabs_->setElideMode(Qt::ElideNone);
    for (int code = 0; code < kFilterEntryCount; ++code)
        tabs_->addTab(platform::qt::QStringFromGbk(FilterEntryLabel(code, 0)));

    exportButton_ = new QPushButton(platform::qt::QStringFromGbk(texts::kExportCaption), this);
    exportButton_->setObjectName(QStringLiteral("ExportButton"));
    exportButton_->setFlat(true);
    connect(exportButton_, &QPushButton::clicked, this, [this] {
        if (OnExport) OnExport();
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(tabs_, 1);
    layout->addWidget(exportButton_, 0);

    recountTimer_ = new QTimer(this);
    recountTimer_->setSingleShot(true);
    recountTimer_->setInterval(kRecountDelayMs);
    connect(recountTimer_, &QTimer::timeout, this, [this] { Recount(); });
    joinTimer_ = new QTimer(this);
    joinTimer_->setSingleShot(true);
    joinTimer_->setInterval(kJoinDelayMs);
    connect(joinTimer_, &QTimer::timeout, this, [this] { JoinPendingRows(); });

    // Every change of the grid's rows may change a count.
    const QAbstractItemModel* rows = grid_->ViewRows()->sourceModel();
    connect(rows, &QAbstractItemModel::dataChanged, this, [this] { ScheduleRecount(); });
    connect(rows, &QAbstractItemModel::rowsInserted, this, [this] { ScheduleRecount(); });
    connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] { ScheduleRecount(); });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] { ScheduleRecount(); });

    // A click on any tab chooses it, the chosen one included (which shows
    // the rows that match now); keys that move between tabs choose too.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == tabs_->currentIndex()) Choose(index);
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (!settingTab_ && index >= 0) Choose(index);
    });

    grid_->SetShowEveryRow([this] {
        if (Chosen() != kFilterAll) Choose(kFilterAll);
    });
    // The strip follows the grid in and out of sight.
    grid_->installEventFilter(this);
    setVisible(!grid_->isHidden());

    ApplyChoice(KeptFilterEntry());
    Recount();
}

void StatusFilterStrip::Choose(int code)
{
    if (!IsFilterEntry(code)) return;
    KeepFilterEntry(code);
    ApplyChoice(code);
}

void StatusFilterStrip::ChooseNext(int step)
{
    Choose(((Chosen() + step) % kFilterEntryCount + kFilterEntryCount) % kFilterEntryCount);
}

void StatusFilterStrip::ApplyChoice(int code)
{
    // The entry shown as chosen until now (the bar may have moved already).
    const int previous = filtered_.Chosen();
    settingTab_ = true;
    tabs_->setCurrentIndex(code);
    settingTab_ = false;
    if (previous != code) TellChosenTabMoved(tabs_, previous, code);
    filtered_.Choose(code, grid_->ReadRows());
    pendingRows_.clear();
    joinTimer_->stop();
    platform::qt::GridViewModel* rows = grid_->ViewRows();
    choosing_ = true;
    if (filtered_.ShowsEveryRow()) {
        rows->SetRowFilter(nullptr);
        rows->SetItalicRows(nullptr);
    } else {
        rows->SetRowFilter([this](int storeRow) { return AcceptsRow(storeRow); });
        rows->SetItalicRows(
            [this](int storeRow) { return filtered_.IsShownForContext(grid_->IdOfRow(storeRow)); });
    }
    choosing_ = false;
    KeepCurrentRowInView();
}

// The current row stays when it is shown; else the first shown row takes
// its place, in the same column, and with no row shown there is none.
void StatusFilterStrip::KeepCurrentRowInView()
{
    const int current = grid_->CurrentRow();
    if (current >= 1 && grid_->ShowsRow(current)) return;
    const int first = grid_->ViewRows()->StoreRowOfViewRow(0);
    if (first < 1) {
        if (current != -1) grid_->SetCurrentCell(-1, -1);
        return;
    }
    const int column = grid_->CurrentColumn();
    grid_->SetCurrentCell(first, column >= 0 ? column : 0);
}

bool StatusFilterStrip::AcceptsRow(int storeRow)
{
    if (choosing_) return filtered_.ShowsId(grid_->IdOfRow(storeRow));
    const platform::GridRowSnapshot row = grid_->ReadRow(storeRow);
    if (!filtered_.ShowsId(row.id) && RowMatchesFilter(filtered_.Chosen(), row)) {
        // Joins with the rows that come to match in the next moments: each
        // row the view gains lays out and draws the whole view again.
        pendingRows_.push_back(row.id);
        if (!joinTimer_->isActive()) joinTimer_->start();
        return false;
    }
    platform::RowId contextRow = platform::kNoRow;
    const bool shown = filtered_.Shows(row, &contextRow);
    if (contextRow != platform::kNoRow) {
        pendingRows_.push_back(contextRow);
        if (!joinTimer_->isActive()) joinTimer_->start();
    }
    return shown;
}

void StatusFilterStrip::JoinPendingRows()
{
    const std::vector<platform::RowId> pending = std::move(pendingRows_);
    pendingRows_.clear();
    std::vector<int> rows;
    for (const platform::RowId id : pending) {
        const int row = grid_->RowOfId(id);
        if (row < 1) continue;
        platform::RowId contextRow = platform::kNoRow;
        // A row that stopped matching meanwhile does not join.
        filtered_.Shows(grid_->ReadRow(row), &contextRow);
        rows.push_back(row);
        if (contextRow != platform::kNoRow) rows.push_back(grid_->RowOfId(contextRow));
    }
    for (const int row : rows) grid_->ViewRows()->RefilterRow(row);
}

void StatusFilterStrip::ScheduleRecount()
{
    if (!recountTimer_->isActive()) recountTimer_->start();
}

const std::array<int, kFilterEntryCount>& StatusFilterStrip::Counts()
{
    if (recountTimer_->isActive()) Recount();
    return counts_;
}

void StatusFilterStrip::Recount()
{
    recountTimer_->stop();
    const std::array<int, kFilterEntryCount> counts = CountFilterMatches(grid_->ReadRows());
    const QColor greyed = palette().color(QPalette::Disabled, QPalette::WindowText);
    for (int code = 0; code < kFilterEntryCount; ++code) {
        if (labelled_ && counts[code] == counts_[code]) continue;
        tabs_->setTabText(code, platform::qt::QStringFromGbk(FilterEntryLabel(code, counts[code])));
        // Greyed is a look only: the entry can still be chosen.
        tabs_->setTabTextColor(code, counts[code] == 0 ? greyed : QColor());
        QAccessibleEvent renamed(tabs_, QAccessible::NameChanged);
        renamed.setChild(code);
        QAccessible::updateAccessibility(&renamed);
    }
    counts_ = counts;
    labelled_ = true;
}

bool StatusFilterStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        setVisible(!grid_->isHidden());
    return QWidget::eventFilter(watched, event);
}
