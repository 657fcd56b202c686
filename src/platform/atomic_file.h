#pragma once
// Replacing a file's whole content at once: the registry stand-in, the
// profile files, the cookie store and the state dump all write this way, so
// that a reader (another thread, another process, or the program after a
// crash) finds the old content or the new one, never a part of either.
#include <string>
#include <string_view>

namespace platform {

// Writes `content` to a new temporary file beside the file `path` names
// (same folder, named after that file + ".tmp.<process id>.<counter>", so
// concurrent writers never share one), flushes it to the disk, renames it
// over that file and flushes the folder where the file system allows.
// A symbolic link is followed to the file it names (through any chain of
// links; the link itself stays as it is), and that file is replaced in its
// own folder. A file that exists keeps its mode (and its owner and group
// where the process may keep them); a new file gets `permissions`, less the
// process's umask. A file without write permission for its owner has been
// made read-only and is not replaced, nor is one the process may not write,
// nor anything but a plain file. Missing folders are not created. On any
// failure the temporary is removed, the file is left as it was and the
// result is false; nothing is thrown.
bool ReplaceFileAtomically(const std::string& path, std::string_view content, unsigned permissions = 0600);

}  // namespace platform
