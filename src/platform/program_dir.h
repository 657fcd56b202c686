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
// seller) live in one per-user place whatever folder holds the databases and
// whatever the environment says: below the home folder of the user's
// account, so that a build and the installed copy, or a copy started from
// the desktop and one started from su or cron, cannot both work for one
// seller.
//
// All routines may be called from any thread; none throws.
#include <vector>

#include "platform/text.h"

namespace platform {

// What the preparation of the program's per-user folders found.
struct FolderReport {
    enum class Problem {
        kNone,
        // No home folder is known: no absolute $HOME and no password entry.
        kNoHomeFolder,
        // `folder` (or the folder a link there leads to) belongs to another
        // user.
        kNotTheUsers,
    };
    Problem problem = Problem::kNone;
    FilePath folder;
};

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
// The per-user place of the sellers' locks: ~/.local/share/dorvan/locks
// below the home folder of the user's account (AccountHomeDir), never moved
// by $HOME or the XDG variables; the program directory when no home folder
// is known. Decided once.
FilePath LockDirectory();
// The user's folder of the program's configuration (the registry stand-in's
// hive): $XDG_CONFIG_HOME/dorvan, by default ~/.config/dorvan; empty when no
// home folder is known.
FilePath UserConfigurationDirectory();
// Decides the program directory and the lock place now and makes the
// per-user folders the program chose (configuration, data, locks; never the
// folder of a build copy) private: made when missing and given mode 0700 at
// every start, whatever mode an earlier maker gave them. With a folder set
// by SetProgramDirectory it makes and changes no folder at all: that folder
// holds the run's files and locks. Called once, early at start, after
// SetProgramDirectory if at all. Reports a missing home folder, or the first
// of those folders that belongs to another user (it is left as it is).
FolderReport PrepareProgramFolders();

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
// The lock place below the account's home folder `accountHome`:
// `accountHome` + "/.local/share/dorvan/locks"; empty when `accountHome` is
// not an absolute path. Makes nothing.
FilePath ChooseLockDirectory(const FilePath& accountHome);
// Makes `directory` and any missing folder above it with mode 0700 (the
// user's own, as the XDG rules ask); true when it is a folder afterwards.
bool MakePrivateFolder(const FilePath& directory);
// The preparation itself: kNoHomeFolder when `home` is empty; else makes
// each of `folders` (MakePrivateFolder) and gives it mode 0700, following a
// symbolic link to its folder, and stops at the first one that belongs to
// another user than the effective one. A folder that cannot be made is
// passed over: the files meant for it fail later as any file write may.
FolderReport MakeFoldersPrivate(const FilePath& home, const std::vector<FilePath>& folders);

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
