#pragma once
// The 10-minute refresh: the tick of 时钟1.

// Runs the awaiting-orders watch, then starts a trace lookup for every row
// not yet signed for, 500 ms apart; the timer is stopped for the whole tick.
void OnRefreshTimer();

// The refresh interval of 时钟1: 10 minutes.
constexpr int kRefreshIntervalMs = 600000;

// Milliseconds between two lookup starts within a tick.
extern int refreshLookupSpacingMs;
