#pragma once
// Folders of a test's own under the system's temporary folder: made fresh
// and empty under a name no other test process has, removed with all they
// hold when the object goes. Tests that run side by side never meet in them.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/registry.h"

namespace test_support {

class ScratchFolder {
public:
    // The folder's name is `name` and a random ending.
    explicit ScratchFolder(const std::string& name)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The registry in two files of a scratch folder, both missing at first, for
// the life of the object; afterwards the registry has no files again.
class ScratchRegistry {
public:
    explicit ScratchRegistry(const std::string& name) : folder_(name)
    {
        if (Made()) platform::SetRegistryFiles(CurrentUserFile().string(), LocalMachineFile().string());
    }
    ~ScratchRegistry() { platform::SetRegistryFiles("", ""); }
    ScratchRegistry(const ScratchRegistry&) = delete;
    ScratchRegistry& operator=(const ScratchRegistry&) = delete;

    // False when the folder could not be made: the registry is then left as
    // it was.
    bool Made() const { return !folder_.Path().empty(); }
    std::filesystem::path CurrentUserFile() const { return folder_.Path() / "hkcu.ini"; }
    std::filesystem::path LocalMachineFile() const { return folder_.Path() / "hklm.ini"; }

private:
    ScratchFolder folder_;
};

}  // namespace test_support
