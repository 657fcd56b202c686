#pragma once
// Private-profile (INI) files, read and written the way the program's
// dictionary expects: section and key names match without regard to ASCII
// letter case, sections keep their order, a new section goes at the end, a
// value is replaced in place, and bytes are kept as they are (code page 936,
// CR LF line ends). A UTF-8 byte-order mark that an editor left at the start
// of the file is no part of the first line: it is passed over on reading and
// kept on writing. Paths are the file system's own bytes (FilePath), used as
// they are. Every call opens the file and closes it again; a write
// replaces the whole file at once (a new file beside it, then a rename), so
// a reader on another thread sees the old file or the new one, never half.
// A write goes to the file a symbolic link names, keeps the file's mode, and
// fails on a file made read-only (see ReplaceFileAtomically).
#include <vector>

#include "platform/text.h"

namespace platform {

constexpr int kProfileValueBufferSize = 10240;
constexpr int kProfileSectionNamesBufferSize = 204800;

// The value of `key` in `section`, or `defaultValue` when the file, the
// section or the key is missing. Leading characters with codes 1 to 32 are
// dropped from path, section and key first, and trailing spaces and tabs
// from section and key (as the names in the file lose them); when any of the
// three is then empty, nothing is read and the result is empty text. A value
// longer than the buffer comes back cut to bufferSize - 1 bytes.
Text ReadProfileString(const Text& section, const Text& key, const Text& defaultValue, const FilePath& path,
                       int bufferSize = kProfileValueBufferSize);

// The names of all sections in file order; empty when the file is missing.
// Names beyond what a buffer of bufferSize bytes (each name with its zero,
// plus a final zero) would hold are left out.
std::vector<Text> ReadProfileSectionNames(const FilePath& path,
                                          int bufferSize = kProfileSectionNamesBufferSize);

// Sets `key` = `value` in `section`: an existing key's line is replaced in
// place, a new key goes at the end of its section, a new section at the end
// of the file (which is created when missing). Section and key are found,
// and new ones named, by the same rule as on reading; the value is written
// as it is. Reports success.
bool WriteProfileString(const Text& section, const Text& key, const Text& value, const FilePath& path);

// Does a file or folder of exactly this name exist?
bool PathExists(const FilePath& path);
// Writes `bytes` as the whole content of a new file; fails when a file or
// folder of that name exists already.
bool CreateFileWithContent(const FilePath& path, const ByteArray& bytes);

}  // namespace platform
