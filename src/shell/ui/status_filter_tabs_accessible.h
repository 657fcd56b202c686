#pragma once
// How assistive technology (AT-SPI on Linux) sees the status filter's tab
// bar: a page tab list named by the bar's accessible name, holding one page
// tab per entry (the bar's scroll buttons left out), each named by its label
// ("派件中 3"), selectable, the chosen one selected, and focused only while
// the bar has the keyboard. A tab's "press" action chooses it. Qt's own
// description of a tab bar marks no tab selected and names the list after
// its current tab.
//
// User-interface thread only.
#include <QTabBar>

// The status filter's tab bar, described so from its start.
class FilterTabBar final : public QTabBar {
    Q_OBJECT

public:
    explicit FilterTabBar(QWidget* parent);
};

// Tells assistive technology that the chosen tab moved from `previous` to
// `current` (either may be -1).
void TellChosenTabMoved(QTabBar* tabs, int previous, int current);
