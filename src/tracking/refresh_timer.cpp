#include "tracking/refresh_timer.h"

#include "common/program_values.h"

namespace {

// A tick asked for while the timer was stopped.
bool refreshAskedFor = false;

void SetInterval(int milliseconds)
{
    try {
        if (时钟1 != nullptr) 时钟1->SetInterval(milliseconds);
    } catch (...) {
        // The timer control failed to take the interval (no memory): it
        // keeps the one it had. The callers (the timer's own tick, the
        // start of work) have nobody to tell, and a later call sets it again.
    }
}

}  // namespace

void ArmRefreshTimer()
{
    const bool soon = refreshAskedFor;
    refreshAskedFor = false;
    SetInterval(soon ? 1 : kRefreshIntervalMs);
}

void StopRefreshTimer()
{
    SetInterval(0);
}

bool RefreshTimerRuns()
{
    try {
        return 时钟1 != nullptr && 时钟1->Interval() > 0;
    } catch (...) {
        return false;
    }
}

void RefreshSoon()
{
    if (RefreshTimerRuns()) {
        SetInterval(1);
    } else {
        refreshAskedFor = true;
    }
}
