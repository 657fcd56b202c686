#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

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

// Links followed at most from the path to the file, as the system itself
// follows them when it opens a path; more means links that name each other.
constexpr int kMostLinks = 40;

// The text of a symbolic link, or nothing when it cannot be read.
std::optional<std::string> LinkText(const std::string& link)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0) return std::nullopt;
        if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

// The file that `path` names in the end: a symbolic link is followed to the
// path it names (a relative one read from the link's folder), through any
// chain of links. The file itself need not exist. Nothing when a link
// cannot be read or the chain does not end.
std::optional<std::string> FileNamedBy(std::string path)
{
    for (int link = 0; link <= kMostLinks; ++link) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        const std::optional<std::string> named = LinkText(path);
        if (!named) return std::nullopt;
        if (named->empty()) {
            errno = ENOENT;
            return std::nullopt;
        }
        path = named->front() == '/' ? *named : FolderOf(path) + "/" + *named;
    }
    errno = ELOOP;
    return std::nullopt;
}

// A file without write permission for its owner has been made read-only,
// and it stays so for every process (the superuser's included); a file this
// process may not write is not written either.
bool ReadOnly(const std::string& path, const struct stat& info)
{
    return (info.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// The temporary takes the place of the file it replaces with that file's
// mode and, where the process may give them, its owner and group.
bool TakeOverAttributes(int fd, const struct stat& replaced)
{
    struct stat own {};
    if (::fstat(fd, &own) != 0) return false;
    if (own.st_uid != replaced.st_uid || own.st_gid != replaced.st_gid) {
        // Only the superuser may give a file away; for others this keeps
        // the group at best, which is no reason not to write.
        [[maybe_unused]] const int ignored = ::fchown(fd, replaced.st_uid, replaced.st_gid);
    }
    // After fchown, which clears the set-id bits.
    return ::fchmod(fd, replaced.st_mode & 07777) == 0;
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

ReplaceOutcome ReplaceFileThrough(const std::string& path, const TemporaryFiller& fill, unsigned permissions)
{
    const auto failed = [](ReplaceStep step, int error) { return ReplaceOutcome{step, error}; };
    if (path.empty()) return failed(ReplaceStep::CheckTarget, ENOENT);
    try {
        const std::optional<std::string> target = FileNamedBy(path);
        if (!target) return failed(ReplaceStep::CheckTarget, errno);
        struct stat replaced {};
        const bool exists = ::stat(target->c_str(), &replaced) == 0;
        if (exists && !S_ISREG(replaced.st_mode))
            return failed(ReplaceStep::CheckTarget, S_ISDIR(replaced.st_mode) ? EISDIR : EINVAL);
        if (exists && ReadOnly(*target, replaced)) return failed(ReplaceStep::CheckTarget, EACCES);

        const std::string folder = FolderOf(*target);
        const std::string prefix = *target + ".tmp." + std::to_string(static_cast<long>(::getpid())) + ".";
        std::string temporary;
        int fd = -1;
        for (int attempt = 0; attempt < kNameTries && fd < 0; ++attempt) {
            temporary = prefix + std::to_string(temporaryCounter++);
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        static_cast<mode_t>(permissions));
            if (fd < 0 && errno != EEXIST) return failed(ReplaceStep::CreateTemporary, errno);
        }
        if (fd < 0) return failed(ReplaceStep::CreateTemporary, EEXIST);

        ReplaceOutcome outcome;
        if (exists && !TakeOverAttributes(fd, replaced)) {
            outcome = failed(ReplaceStep::Write, errno);
        } else {
            int fillError = 0;
            try {
                fillError = fill ? fill(fd, temporary) : EINVAL;
            } catch (...) {
                fillError = EIO;
            }
            if (fillError != 0)
                outcome = failed(ReplaceStep::Write, fillError);
            else if (FsyncRetrying(fd) != 0)
                outcome = failed(ReplaceStep::Flush, errno);
        }
        if (::close(fd) != 0 && outcome.Ok()) outcome = failed(ReplaceStep::Flush, errno);
        if (outcome.Ok() && std::rename(temporary.c_str(), target->c_str()) != 0)
            outcome = failed(ReplaceStep::Rename, errno);
        if (!outcome.Ok()) {
            ::unlink(temporary.c_str());
            return outcome;
        }
        FlushFolder(folder);
        return outcome;
    } catch (...) {
        // Only the building of the names can throw (memory), and that
        // happens before the temporary is created.
        return failed(ReplaceStep::CheckTarget, ENOMEM);
    }
}

ReplaceOutcome ReplaceFileContent(const std::string& path, std::string_view content, unsigned permissions)
{
    return ReplaceFileThrough(
        path,
        [content](int fd, const std::string&) { return WriteAll(fd, content) ? 0 : (errno ? errno : EIO); },
        permissions);
}

bool ReplaceFileAtomically(const std::string& path, std::string_view content, unsigned permissions)
{
    return ReplaceFileContent(path, content, permissions).Ok();
}

}  // namespace platform
