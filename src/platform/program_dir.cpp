// The program's folder and file name, taken from /proc/self/exe once: the
// folder as the file system's bytes, the file name as code page 936 text;
// and the folders of its files, decided once from where that is.
#include "platform/program_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/user_dirs.h"

// The folder the package installs the executable to (the build passes it).
#ifndef DORVAN_INSTALLED_BINDIR
#define DORVAN_INSTALLED_BINDIR ""
#endif

namespace platform {

namespace {

// The name of the program's own folders below the per-user folders.
constexpr const char* kFolderName = "dorvan";

struct ProgramLocation {
    FilePath directory;
    Text fileName;
};

std::mutex locationMutex;
std::optional<FilePath> directoryOverride;
std::optional<Text> fileNameOverride;

// The running executable's full name in the file system's bytes.
std::filesystem::path ExecutablePath()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    // A replaced executable is reported as "<name> (deleted)".
    static const std::string deletedMark = " (deleted)";
    const std::string text = exe.string();
    if (text.size() > deletedMark.size() &&
        text.compare(text.size() - deletedMark.size(), deletedMark.size(), deletedMark) == 0 &&
        !std::filesystem::exists(exe, error)) {
        exe = text.substr(0, text.size() - deletedMark.size());
    }
    return exe;
}

const ProgramLocation& ActualLocation()
{
    static const ProgramLocation location = [] {
        ProgramLocation found;
        try {
            const std::filesystem::path exe = ExecutablePath();
            found.directory = exe.parent_path().native();
            found.fileName = GbkFromUtf8(exe.filename().string());
        } catch (...) {
            // The executable's name could not be read or converted: the
            // folder below stands in, and the file name stays empty.
        }
        // Without a known folder the working directory stands in.
        if (found.directory.empty()) found.directory.assign(1, '.');
        return found;
    }();
    return location;
}

const FilePath& DecidedProgramDirectory()
{
    static const FilePath directory = [] {
        FilePath chosen;
        try {
            const FilePath user = UserProgramDirectory();
            chosen = ChooseProgramDirectory(ActualLocation().directory, DORVAN_INSTALLED_BINDIR, user);
            if (chosen == user) MakePrivateFolder(user);
        } catch (...) {
            // The choice could not be made (no memory): the executable's
            // own folder stands in, as for a copy run from a build.
        }
        return chosen.empty() ? ActualLocation().directory : chosen;
    }();
    return directory;
}

const FilePath& DecidedLockDirectory()
{
    static const FilePath directory = [] {
        FilePath chosen;
        try {
            chosen = ChooseLockDirectory(AccountHomeDir());
        } catch (...) {
            // The home folder could not be looked up: handled below as a
            // home folder that is missing.
        }
        // Without a home folder the locks stay with the files.
        return chosen.empty() ? DecidedProgramDirectory() : chosen;
    }();
    return directory;
}

}  // namespace

FilePath ProgramDirectory()
{
    {
        std::lock_guard<std::mutex> guard(locationMutex);
        if (directoryOverride) return *directoryOverride;
    }
    return DecidedProgramDirectory();
}

FilePath UserProgramDirectory()
{
    try {
        const std::string data = UserDataDir();
        if (data.empty()) return FilePath();
        return JoinPath(data, kFolderName);
    } catch (...) {
        return FilePath();
    }
}

FilePath UserConfigurationDirectory()
{
    try {
        const std::string configuration = UserConfigDir();
        if (configuration.empty()) return FilePath();
        return JoinPath(configuration, kFolderName);
    } catch (...) {
        return FilePath();
    }
}

FilePath LockDirectory()
{
    {
        std::lock_guard<std::mutex> guard(locationMutex);
        if (directoryOverride) return *directoryOverride;
    }
    return DecidedLockDirectory();
}

FolderReport PrepareProgramFolders()
{
    try {
        bool directorySet = false;
        {
            std::lock_guard<std::mutex> guard(locationMutex);
            directorySet = directoryOverride.has_value();
        }
        // The configuration and data folders hold the registry hive and the
        // cookie file of a copy that runs as itself; the program directory
        // is one of them or a folder the program does not own alone (a
        // build's), which is never changed here. A folder set from outside
        // holds the files and locks of the run (and its caller moves the
        // registry hive there), so nothing of the user's is made or changed.
        std::vector<FilePath> folders;
        if (!directorySet) {
            folders = {UserConfigurationDirectory(), UserProgramDirectory()};
            DecidedProgramDirectory();
            folders.push_back(DecidedLockDirectory());
        }
        folders.erase(std::remove(folders.begin(), folders.end(), FilePath()), folders.end());
        return MakeFoldersPrivate(AccountHomeDir(), folders);
    } catch (...) {
        return FolderReport();
    }
}

FilePath ChooseProgramDirectory(const FilePath& executableDirectory, const FilePath& installedDirectory,
                                const FilePath& userDirectory)
{
    if (userDirectory.empty()) return executableDirectory;
    try {
        std::error_code error;
        // The same folder under another name (a link such as /bin to
        // /usr/bin) is the installed folder too.
        if (!installedDirectory.empty() &&
            std::filesystem::equivalent(executableDirectory, installedDirectory, error) && !error) {
            return userDirectory;
        }
    } catch (...) {
        // Comparing the folders failed (no memory for their names): the
        // test of write access below decides, as for a folder that is not
        // the installed one.
    }
    if (::faccessat(AT_FDCWD, executableDirectory.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return userDirectory;
    return executableDirectory;
}

FilePath ChooseLockDirectory(const FilePath& accountHome)
{
    if (accountHome.empty() || accountHome.front() != '/') return FilePath();
    try {
        return JoinPath(JoinPath(JoinPath(JoinPath(accountHome, ".local"), "share"), kFolderName), "locks");
    } catch (...) {
        return FilePath();
    }
}

bool MakePrivateFolder(const FilePath& directory)
{
    try {
        if (directory.empty()) return false;
        struct stat status {};
        if (::stat(directory.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
        // The folders above first, each made the same way.
        const size_t separator = directory.find_last_of('/');
        if (separator != FilePath::npos && separator > 0 &&
            !MakePrivateFolder(directory.substr(0, separator)))
            return false;
        if (::mkdir(directory.c_str(), 0700) != 0) {
            // Made by someone else meanwhile.
            return errno == EEXIST && ::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        }
        ::chmod(directory.c_str(), 0700);
        return true;
    } catch (...) {
        return false;
    }
}

FolderReport MakeFoldersPrivate(const FilePath& home, const std::vector<FilePath>& folders)
{
    FolderReport report;
    if (home.empty()) {
        report.problem = FolderReport::Problem::kNoHomeFolder;
        return report;
    }
    try {
        for (const FilePath& folder : folders) {
            if (!MakePrivateFolder(folder)) continue;
            // stat follows a link to the folder it names: that folder is
            // the one that holds the files, and the one that is changed.
            struct stat status {};
            if (::stat(folder.c_str(), &status) != 0) continue;
            if (status.st_uid != ::geteuid()) {
                report.problem = FolderReport::Problem::kNotTheUsers;
                report.folder = folder;
                return report;
            }
            if ((status.st_mode & 07777) != 0700) ::chmod(folder.c_str(), 0700);
        }
    } catch (...) {
        // Only copying a folder's name into the report can fail (no
        // memory); its problem is already set, so the report still refuses
        // the start, without the folder's name.
    }
    return report;
}

Text ProgramFileName()
{
    {
        std::lock_guard<std::mutex> guard(locationMutex);
        if (fileNameOverride) return *fileNameOverride;
    }
    return ActualLocation().fileName;
}

void SetProgramDirectory(const FilePath& directory)
{
    std::lock_guard<std::mutex> guard(locationMutex);
    if (directory.empty()) {
        directoryOverride.reset();
        return;
    }
    FilePath folder = directory;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    directoryOverride = folder;
}

void SetProgramFileName(const Text& fileName)
{
    std::lock_guard<std::mutex> guard(locationMutex);
    if (fileName.empty()) {
        fileNameOverride.reset();
    } else {
        fileNameOverride = fileName;
    }
}

FilePath FileNameOfText(const Text& name)
{
    return Utf8FromGbk(name);
}

FilePath JoinPath(const FilePath& directory, const FilePath& name)
{
    // `name` is one file name: a separator or zero byte in it (it may come
    // from outside, such as an account name) cannot lead into another
    // folder. No byte of a UTF-8 character other than "/" itself is '/', so
    // the bytes are replaced as they are.
    FilePath file = name;
    for (char& c : file) {
        if (c == '/' || c == '\0') c = '_';
    }
    if (file == "." || file == "..") file.assign(file.size(), '_');
    if (directory.empty()) return file;
    if (directory.back() == '/') return directory + file;
    return directory + "/" + file;
}

}  // namespace platform
