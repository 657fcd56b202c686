#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

ExclusiveFileLock::~ExclusiveFileLock()
{
    Unlock();
}

LockResult ExclusiveFileLock::TryLock(const FilePath& path, int* error)
{
    Unlock();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error != nullptr) *error = errno;
        return LockResult::kUnavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK) return LockResult::kHeldElsewhere;
        if (error != nullptr) *error = reason;
        return LockResult::kUnavailable;
    }
    fd_ = fd;
    return LockResult::kTaken;
}

void ExclusiveFileLock::Unlock()
{
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

bool DeleteFileIfPresent(const FilePath& path)
{
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

}  // namespace platform
