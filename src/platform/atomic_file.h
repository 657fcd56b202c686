#pragma once
// Replacing a file's whole content at once: the registry stand-in, the
// profile files, the cookie store and the state dump all write this way, so
// that a reader (another thread, another process, or the program after a
// crash) finds the old content or the new one, never a part of either.
#include <string>
#include <string_view>

namespace platform {

// Writes `content` to a new temporary file beside `path` (same folder, named
// path + ".tmp.<process id>.<counter>", so concurrent writers never share
// one), flushes it to the disk, renames it over `path` and flushes the
// folder where the file system allows. A new file gets `permissions`, less
// the process's umask. Missing folders are not created. On any failure the
// temporary is removed, `path` is left as it was and the result is false;
// nothing is thrown.
bool ReplaceFileAtomically(const std::string& path, std::string_view content, unsigned permissions = 0600);

}  // namespace platform
