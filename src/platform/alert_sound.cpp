// The alert sound's three places, looked at in turn at every call.
#include "platform/alert_sound.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <optional>

#include "platform/program_dir.h"

namespace platform {

namespace {

std::mutex defaultMutex;
std::optional<FilePath> defaultOverride;

// A regular file (or a link to one) this user may read.
bool IsPlayableFile(const FilePath& path)
{
    if (path.empty()) return false;
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
}

}  // namespace

FilePath DefaultAlertSound()
{
    std::lock_guard<std::mutex> guard(defaultMutex);
    return defaultOverride ? *defaultOverride : FilePath(kThemeMessageSound);
}

void SetDefaultAlertSound(const FilePath& path)
{
    std::lock_guard<std::mutex> guard(defaultMutex);
    if (path.empty()) {
        defaultOverride.reset();
    } else {
        defaultOverride = path;
    }
}

FilePath AlertSoundPath(const Text& name)
{
    try {
        const FilePath file = JoinPath(FilePath(), FileNameOfText(name));
        if (file.empty()) return FilePath();
        if (IsPlayableFile(file)) return file;
        const FilePath userFolder = UserProgramDirectory();
        if (!userFolder.empty()) {
            const FilePath userFile = JoinPath(userFolder, file);
            if (IsPlayableFile(userFile)) return userFile;
        }
        const FilePath fallback = DefaultAlertSound();
        if (IsPlayableFile(fallback)) return fallback;
    } catch (...) {
        // Building a path failed (no memory): no file is found, so the
        // alert plays no sound, while its balloon and row cursor come as
        // usual. The next alert looks again.
    }
    return FilePath();
}

}  // namespace platform
