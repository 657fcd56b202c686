#pragma once
// The start's answer to what the preparation of the program's per-user
// folders found (platform::PrepareProgramFolders).
#include "platform/program_dir.h"

// True when the program can keep its files as prepared. Otherwise shows the
// reason in a message box (no home folder known; a folder of another user,
// named) and returns false: the program then ends without writing a file.
bool AcceptProgramFolders(const platform::FolderReport& report);
