// The end-of-program routine.
#include "platform/messages.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// The end-of-program routine and whether it has run. The first caller runs
// it; callers on other threads wait until it has finished; a call from inside
// the routine itself returns at once.
struct EndOfProgram {
    std::mutex mutex;
    std::condition_variable finished;
    void (*routine)() = nullptr;
    bool started = false;
    bool done = false;
    std::thread::id runner;
};

EndOfProgram& EndState()
{
    static EndOfProgram* state = new EndOfProgram;  // never destroyed: used at exit
    return *state;
}

}  // namespace

void SetEndOfProgramRoutine(void (*routine)())
{
    EndOfProgram& state = EndState();
    std::lock_guard<std::mutex> guard(state.mutex);
    state.routine = routine;
}

void RunEndOfProgramRoutine()
{
    EndOfProgram& state = EndState();
    void (*routine)() = nullptr;
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        if (state.started) {
            if (state.runner != std::this_thread::get_id()) {
                state.finished.wait(lock, [&state] { return state.done; });
            }
            return;
        }
        state.started = true;
        state.runner = std::this_thread::get_id();
        routine = state.routine;
    }
    if (routine != nullptr) {
        try {
            routine();
        } catch (...) {
            // The program is ending: the end routine has done what it
            // could, and the threads waiting for it below must be let go
            // whatever happened, so that the end is not held up.
        }
    }
    {
        std::lock_guard<std::mutex> guard(state.mutex);
        state.done = true;
    }
    state.finished.notify_all();
}

void EndProgram(int exitCode)
{
    RunEndOfProgramRoutine();
    try {
        std::cout.flush();
        std::cerr.flush();
    } catch (...) {
        // A flush throws only on a stream whose exceptions were turned on,
        // and only when the write fails: whatever could not be written is
        // lost, and the program ends next all the same.
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // Leaves without static destructors and without waiting for worker
    // threads, which may still be inside a lookup.
    std::_Exit(exitCode);
}

}  // namespace platform
