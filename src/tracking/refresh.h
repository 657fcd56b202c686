#pragma once
// The 10-minute refresh: the tick of 时钟1.

// Runs the awaiting-orders watch and, while the harvest is pending, the
// harvest again; then starts a trace lookup for every row not yet signed
// for, 500 ms apart, and after that loop asks once more for the numbers of
// order rows that have none (filling and expanding those that get them). The
// timer is stopped for the whole tick and re-armed at its end, also when
// something in the tick throws; nothing leaves the handler.
void OnRefreshTimer();

// The refresh interval of 时钟1: 10 minutes.
constexpr int kRefreshIntervalMs = 600000;

// Milliseconds between two lookup starts within a tick.
extern int refreshLookupSpacingMs;
