#pragma once
// The strip above the order grid: the status filter's eleven entries as
// tabs, each labelled with its name and the count of rows (parcels) it
// matches ("派件中 3", greyed at 0 but still chosen like any other), and a
// flat button at its right end that exports the rows of the chosen entry.
//
// Choosing an entry makes the grid's view show only the rows it matches
// (filtered_rows.h); a main row shown only for a continuation row below it
// is drawn in italics. The current row stays current when it is shown, else
// the first shown row becomes current (none when no row is shown). Choosing
// the chosen entry again shows the rows that match now. The choice is kept
// for the next start.
//
// Counts and joins are gathered: every change of the grid asks for a
// recount, and rows that come to match wait to join the view, each made
// once for the changes of a short while, so that a stream of lookups keeps
// the user-interface thread free. A count change is told to assistive
// technology as a change of the tab's name.
//
// The strip shows and hides with the grid. User-interface thread only.
#include <QWidget>

#include <array>
#include <functional>

#include "common/filtered_rows.h"
#include "common/status_filter.h"

class QPushButton;
class QTabBar;
class QTimer;

namespace platform::qt {
class QtGrid;
}

class StatusFilterStrip final : public QWidget {
    Q_OBJECT

public:
    // The grid must outlive the strip. Starts with the entry kept last.
    StatusFilterStrip(platform::qt::QtGrid* grid, QWidget* parent);

    // The chosen entry's code.
    int Chosen() const { return filtered_.Chosen(); }
    // Chooses entry `code` as the seller does (kept for the next start).
    void Choose(int code);
    // The next or the previous entry, round the ends (Ctrl+Tab,
    // Ctrl+Shift+Tab).
    void ChooseNext(int step);
    // The counts as the labels show them (after any recount due).
    const std::array<int, kFilterEntryCount>& Counts();

    QTabBar* Tabs() const { return tabs_; }
    QPushButton* ExportButton() const { return exportButton_; }

    // Run by the export button.
    std::function<void()> OnExport;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyChoice(int code);
    void ScheduleRecount();
    void Recount();
    bool AcceptsRow(int storeRow);
    void JoinPendingRows();
    void KeepCurrentRowInView();

    platform::qt::QtGrid* const grid_;
    QTabBar* tabs_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QTimer* recountTimer_ = nullptr;
    QTimer* joinTimer_ = nullptr;
    FilteredRows filtered_;
    std::array<int, kFilterEntryCount> counts_{};
    // The labels show counts_ (the first count labels every tab).
    bool labelled_ = false;
    // The view is being filtered afresh for a choice: rows are asked whether
    // they were chosen, none joins.
    bool choosing_ = false;
    // The tab bar's own change of its current tab, made by the program.
    bool settingTab_ = false;
    // Rows that came to match, and main rows of further parcels that
    // joined, waiting to join the view together.
    std::vector<platform::RowId> pendingRows_;
};
