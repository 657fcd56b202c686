#pragma once
// An exclusive lock on a file that lasts while the lock object lives (and at
// most as long as the process): a second holder, in this process or in
// another one, cannot take it. It stands in for the rule that an open file
// cannot be deleted, which other systems do not have.
#include "platform/text.h"

namespace platform {

class ExclusiveFileLock {
public:
    ExclusiveFileLock() = default;
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // Takes the lock on `path` (the file system's bytes; created when
    // missing) without waiting.
    bool TryLock(const FilePath& path);
    void Unlock();
    bool IsLocked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Deletes a file (path in the file system's bytes); false when it exists
// and cannot be deleted.
bool DeleteFileIfPresent(const FilePath& path);

}  // namespace platform
