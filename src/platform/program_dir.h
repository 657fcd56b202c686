#pragma once
// Where the program lives: its folder (the program directory, where the
// seller databases and the status dictionary are kept) and its file name.
#include "platform/text.h"

namespace platform {

// The executable's folder, without a trailing separator: the file system's
// own bytes, unconverted, so that files joined to it land in that folder
// whatever characters its name holds.
FilePath ProgramDirectory();
// The executable's file name with its extension, without its folder, as
// code page 936 text (the program uses it as a name in the registry, never
// to reach the file); a character without a code there is written "?".
Text ProgramFileName();
// Tests (and DORVAN_PROGRAM_DIR) point the program directory, given in the
// file system's bytes, and the file name elsewhere; an empty one returns to
// the executable's own folder or name.
void SetProgramDirectory(const FilePath& directory);
void SetProgramFileName(const Text& fileName);
// A file name in the file system's bytes made from code page 936 text (such
// as "Config.ini" or a seller's account name): the file system's names are
// UTF-8, and a byte that is no character becomes "?".
FilePath FileNameOfText(const Text& name);
// The folder separator used when the program joins a path ("/" here; the
// program joins paths through JoinPath so the separator lives in one place).
// Both parts are the file system's bytes. `name` is one file name: a "/" or
// zero byte in it becomes "_", and "." or ".." becomes "_" or "__", so a name
// taken from outside text never leads out of `directory`.
FilePath JoinPath(const FilePath& directory, const FilePath& name);

}  // namespace platform
