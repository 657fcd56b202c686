#pragma once
// The 10-minute refresh: the tick of 时钟1, and the seller's "refresh now".
#include "tracking/refresh_timer.h"

// Runs the awaiting-orders watch and, while the harvest is pending, the
// harvest again; then starts a trace lookup for every row not yet signed
// for, 500 ms apart, and after that loop asks once more for the numbers of
// order rows that have none (filling and expanding those that get them). The
// tick is judged as a whole in the status bar (tick_report.h). The timer is
// stopped for the whole tick and re-armed at its end, also when something
// in the tick throws; nothing leaves the handler.
void OnRefreshTimer();

// F5, or a press on the status bar's last part: runs the tick now, but only
// while 时钟1 runs (so never before sign-in, during the start of work's
// harvest, inside a tick or after the exit was confirmed). The timer then
// counts its interval from the tick's end.
void RefreshNow();

// Milliseconds between two lookup starts within a tick.
extern int refreshLookupSpacingMs;
