#pragma once
// The window message loop as window-less code sees it, forwarded to the
// installed desktop (platform/desktop.h); without one the calls do nothing
// (waits still wait, posted tasks run at once), so routines run unchanged in
// tests without windows. And the end-of-program routine.
#include <functional>

namespace platform {

void ProcessPendingMessages();
void WaitWhileProcessing(int milliseconds);
void PostToUiThread(std::function<void()> task);
bool IsUiThread();

// The end-of-program routine runs once, when the program ends by any road.
void SetEndOfProgramRoutine(void (*routine)());
// Ends the program at once: runs the end-of-program routine, then leaves the
// process without waiting for worker threads (as the process exit of the
// original platform ends them), so a lookup still running cannot crash it.
[[noreturn]] void EndProgram(int exitCode = 0);
// Runs the end-of-program routine if it has not run yet (normal return from
// the message loop).
void RunEndOfProgramRoutine();

}  // namespace platform
