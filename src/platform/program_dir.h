#pragma once
// Where the program lives: its folder (the program directory, where the
// seller databases and the status dictionary are kept) and its file name.
#include "platform/text.h"

namespace platform {

// The executable's folder, without a trailing separator (code page 936).
Text ProgramDirectory();
// The executable's file name with its extension, without its folder.
Text ProgramFileName();
// Tests point the program directory (and optionally the file name) elsewhere;
// an empty text returns to the executable's own folder or name.
void SetProgramDirectory(const Text& directory);
void SetProgramFileName(const Text& fileName);
// The folder separator used when the program joins a path ("/" here; the
// program joins paths through JoinPath so the separator lives in one place).
// `name` is one file name: a "/" or zero byte in it becomes "_", and "." or
// ".." becomes "_" or "__", so a name taken from outside text never leads
// out of `directory`.
Text JoinPath(const Text& directory, const Text& name);

}  // namespace platform
