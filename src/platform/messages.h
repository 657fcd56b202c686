#pragma once
// The window message loop as window-less code sees it. The Qt layer installs
// the real loop with SetMessageLoop; until then the calls do nothing (waits
// still wait), so routines run unchanged in tests without windows.
#include <functional>

namespace platform {

class MessageLoop {
public:
    virtual ~MessageLoop() = default;
    // Handles the window messages that are waiting, then returns.
    virtual void ProcessPendingMessages() = 0;
    // Waits `milliseconds` while window messages keep being handled.
    virtual void WaitWhileProcessing(int milliseconds) = 0;
    // Runs `task` on the user-interface thread soon (from any thread).
    virtual void PostToUiThread(std::function<void()> task) = 0;
    virtual bool IsUiThread() const = 0;
};

void SetMessageLoop(MessageLoop* loop);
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
