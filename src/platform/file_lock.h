#pragma once
// An exclusive lock on a file that lasts while the lock object lives (and at
// most as long as the process): a second holder, in this process or in
// another one, cannot take it. It stands in for the rule that an open file
// cannot be deleted, which other systems do not have.
#include "platform/text.h"

namespace platform {

// What an attempt to take a lock came to.
enum class LockResult {
    kTaken,
    // Another holder has it.
    kHeldElsewhere,
    // The lock file cannot be opened or made (its folder is missing or
    // cannot be written, …); the reason is the system's error number.
    kUnavailable,
};

class ExclusiveFileLock {
public:
    ExclusiveFileLock() = default;
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // Takes the lock on `path` (the file system's bytes; created when
    // missing, mode 0600) without waiting. For kUnavailable, `error` (when
    // given) gets the system's error number.
    LockResult TryLock(const FilePath& path, int* error = nullptr);
    void Unlock();
    bool IsLocked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Deletes a file (path in the file system's bytes); false when it exists
// and cannot be deleted.
bool DeleteFileIfPresent(const FilePath& path);

}  // namespace platform
