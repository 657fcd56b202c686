#pragma once
// Where the program lives (its executable's folder and file name) and where
// it keeps its files.
//
// The program directory holds Config.ini and the sellers' databases. A copy
// that is not the installed one and whose own folder the user can write (a
// build, an unpacked folder) keeps them beside its executable. The installed
// copy (its executable in the folder the package installs it to), or a copy
// in a folder the user cannot write, keeps them in the user's own folder of
// the program, $XDG_DATA_HOME/dorvan. The choice is made once, at start
// (PrepareProgramFolders, or else the first call that needs it), and every
// path of the program's files is joined to ProgramDirectory().
//
// The sellers' locks (the guard against a second copy working for the same
// seller) live in one per-user place whatever folder holds the databases, so
// that a build and the installed copy cannot both work for one seller.
//
// All routines may be called from any thread; none throws.
#include "platform/text.h"

namespace platform {

// The folder of Config.ini and the sellers' databases, without a trailing
// separator: the file system's own bytes, unconverted, so that files joined
// to it land in that folder whatever characters its name holds.
FilePath ProgramDirectory();
// The executable's file name with its extension, without its folder, as
// code page 936 text (the program uses it as a name in the registry, never
// to reach the file); a character without a code there is written "?".
Text ProgramFileName();
// The user's own folder of the program: $XDG_DATA_HOME/dorvan, by default
// ~/.local/share/dorvan; empty when no home folder is known. Read from the
// environment at every call; not made here.
FilePath UserProgramDirectory();
// The per-user place of the sellers' locks: $XDG_RUNTIME_DIR/dorvan (made
// with mode 0700) when XDG_RUNTIME_DIR names a folder where that can be
// had, else the user's own folder of the program. Decided once.
FilePath LockDirectory();
// Decides the program directory and the lock place now and makes the
// per-user folders they need (mode 0700): called once, early at start,
// after SetProgramDirectory if at all (a set folder needs no decision).
void PrepareProgramFolders();

// Tests (and DORVAN_PROGRAM_DIR) point the program directory, given in the
// file system's bytes, and the file name elsewhere; an empty one returns to
// the decided folder or the executable's own name. A program directory set
// this way also holds the sellers' locks, so that each test is a world of
// its own.
void SetProgramDirectory(const FilePath& directory);
void SetProgramFileName(const Text& fileName);

// The decision itself. The program directory: the executable's folder,
// unless it is the installed folder (the same folder, however named) or the
// user cannot write it, in which case the user's folder; the executable's
// folder also when no user's folder is known (empty). Makes nothing.
FilePath ChooseProgramDirectory(const FilePath& executableDirectory, const FilePath& installedDirectory,
                                const FilePath& userDirectory);
// The lock place: `runtimeDirectory` + "/dorvan" when `runtimeDirectory` is
// an absolute path of an existing folder and that subfolder is made (mode
// 0700) or already there as a folder of this user; else `userDirectory`.
FilePath ChooseLockDirectory(const FilePath& runtimeDirectory, const FilePath& userDirectory);
// Makes `directory` and any missing folder above it with mode 0700 (the
// user's own, as the XDG rules ask); true when it is a folder afterwards.
bool MakePrivateFolder(const FilePath& directory);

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
