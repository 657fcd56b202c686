// The program's folder and file name, taken from /proc/self/exe once: the
// folder as the file system's bytes, the file name as code page 936 text.
#include "platform/program_dir.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

namespace platform {

namespace {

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
        }
        // Without a known folder the working directory stands in.
        if (found.directory.empty()) found.directory.assign(1, '.');
        return found;
    }();
    return location;
}

}  // namespace

FilePath ProgramDirectory()
{
    {
        std::lock_guard<std::mutex> guard(locationMutex);
        if (directoryOverride) return *directoryOverride;
    }
    return ActualLocation().directory;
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
