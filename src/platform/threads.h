#pragma once
// Worker threads and locks as the program uses them: a thread is started on
// a routine with one integer and nobody keeps or waits for it; a lock is
// created once and entered and left around a piece of work.
#include <mutex>

namespace platform {

// Starts a detached worker thread running routine(argument). A failure to
// create the thread is reported by the result and otherwise ignored.
bool StartThread(void (*routine)(int), int argument);

class Lock {
public:
    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }

private:
    std::mutex mutex_;
};

// Enters a lock for the life of a scope, so every way out leaves it.
class LockHolder {
public:
    explicit LockHolder(Lock& lock) : lock_(lock) { lock_.Enter(); }
    ~LockHolder() { lock_.Leave(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    Lock& lock_;
};

}  // namespace platform
