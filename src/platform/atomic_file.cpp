#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace platform {
namespace {

std::atomic<unsigned long> temporaryCounter{0};

// A few tries with the next counter when a temporary of that name is left
// over from an earlier process that had the same id.
constexpr int kNameTries = 8;

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t count = ::write(fd, content.data(), content.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        content.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

int FsyncRetrying(int fd)
{
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder's entry of the renamed file reaches the disk only when the
// folder itself is flushed. Some file systems refuse to open or flush a
// folder; the rename has happened all the same, so that is no failure.
void FlushFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    FsyncRetrying(fd);
    ::close(fd);
}

}  // namespace

bool ReplaceFileAtomically(const std::string& path, std::string_view content, unsigned permissions)
{
    if (path.empty()) return false;
    try {
        const std::string folder = FolderOf(path);
        const std::string prefix = path + ".tmp." + std::to_string(static_cast<long>(::getpid())) + ".";
        std::string temporary;
        int fd = -1;
        for (int attempt = 0; attempt < kNameTries && fd < 0; ++attempt) {
            temporary = prefix + std::to_string(temporaryCounter++);
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        static_cast<mode_t>(permissions));
            if (fd < 0 && errno != EEXIST) return false;
        }
        if (fd < 0) return false;
        const bool written = WriteAll(fd, content) && FsyncRetrying(fd) == 0;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
            ::unlink(temporary.c_str());
            return false;
        }
        FlushFolder(folder);
        return true;
    } catch (...) {
        // Only the building of the names can throw (memory), and that
        // happens before the temporary is created.
        return false;
    }
}

}  // namespace platform
