// A program directory given from outside takes the current user's hive
// along, so that a run pointed at it touches no file of the user's own.
#include "platform/program_dir_setting.h"

#include <cstdlib>

#include "platform/program_dir.h"
#include "platform/registry.h"

namespace platform {

void UseProgramDirectoryFromOutside(const FilePath& directory)
{
    if (directory.empty()) return;
    try {
        SetProgramDirectory(directory);
        // The machine-wide hive stays where it is: the program only reads it.
        SetRegistryFiles(JoinPath(ProgramDirectory(), kOwnRegistryFileName), std::string());
    } catch (...) {
        // Only copying the paths can fail (no memory), before any file is
        // opened. The start goes on with the folders it would use without
        // the setting: there is no window yet to say so, and a program that
        // cannot copy a path will not get much further.
    }
}

bool ApplyProgramDirectoryVariable()
{
    const char* directory = std::getenv("DORVAN_PROGRAM_DIR");
    if (directory == nullptr || *directory == '\0') return false;
    UseProgramDirectoryFromOutside(directory);
    return true;
}

}  // namespace platform
