#pragma once
// The refresh timer 时钟1 as the order passes, the refresh tick and the
// seller's own requests see it. It runs (interval above 0) from the end of
// the start of work's harvest on, stopped for the whole of every tick, which
// is what keeps ticks from overlapping, and for good once the exit was
// confirmed. User-interface thread only; nothing here raises.

// The refresh interval: 10 minutes.
constexpr int kRefreshIntervalMs = 600000;

// Arms 时钟1 at the end of the harvest or of a tick: with the refresh
// interval, or with 1 ms when a refresh was asked for while it was stopped
// (RefreshSoon), so that the asked-for tick follows at once.
void ArmRefreshTimer();
// Stops 时钟1 (interval 0), as every tick does first.
void StopRefreshTimer();
// True while 时钟1 runs: a tick may start now.
bool RefreshTimerRuns();
// Asks for a tick as soon as one may run: at once (through the timer) while
// 时钟1 runs, else when the harvest or the tick under way arms it.
void RefreshSoon();
