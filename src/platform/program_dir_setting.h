#pragma once
// The folder given from outside (DORVAN_PROGRAM_DIR) that stands for the
// program directory. Tests and the demo use it to keep a run apart from the
// user's own files: such a folder holds Config.ini, the sellers' databases
// and their locks, and the current user's registry hive as well, so that a
// run pointed there leaves the user's configuration (the window's place,
// the grid's column widths, the browser pane's keys) as it found it, and the
// start makes no folder of the user's (PrepareProgramFolders). The XDG
// variables are left alone: they also lead to fonts, themes and sounds.
//
// None of the routines throws.
#include "platform/text.h"

namespace platform {

// The name of the current user's hive inside a program directory given from
// outside.
inline constexpr const char* kOwnRegistryFileName = "registry-hkcu.ini";

// Points the program directory at `directory` (the file system's bytes) and
// keeps the current user's hive in it; an empty `directory` changes
// nothing. Called once, early at start, before PrepareProgramFolders.
void UseProgramDirectoryFromOutside(const FilePath& directory);

// Reads DORVAN_PROGRAM_DIR and, when it names a folder, does the above;
// true when it did.
bool ApplyProgramDirectoryVariable();

}  // namespace platform
