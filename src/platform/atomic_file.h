#pragma once
// Replacing a file's whole content at once: the registry stand-in, the
// profile files, the cookie store and the state dump all write this way, so
// that a reader (another thread, another process, or the program after a
// crash) finds the old content or the new one, never a part of either.
#include <functional>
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
// Safe from any thread (each call writes a temporary of its own).
bool ReplaceFileAtomically(const std::string& path, std::string_view content, unsigned permissions = 0600);

// The same replacement, telling which step failed and why, for callers that
// show the reason to the user.
enum class ReplaceStep {
    None,             // nothing failed: the file was replaced
    CheckTarget,      // the path or the file it names may not be replaced
    CreateTemporary,  // the temporary could not be created beside the file
    Write,            // the content could not be written to the temporary
    Flush,            // the temporary could not be flushed to the disk or closed
    Rename,           // the temporary could not take the file's place
};
struct ReplaceOutcome {
    ReplaceStep failedStep = ReplaceStep::None;
    // The system's error number (errno) of the failed step; 0 when none.
    int error = 0;
    bool Ok() const { return failedStep == ReplaceStep::None; }
};
ReplaceOutcome ReplaceFileContent(const std::string& path, std::string_view content,
                                  unsigned permissions = 0600);

// Fills the temporary: given its descriptor (open for writing, empty) and its
// name, writes the new content through either and returns 0, or an error
// number on failure. Called once, on the caller's thread; must not throw (an
// exception counts as a failure of the Write step).
using TemporaryFiller = std::function<int(int descriptor, const std::string& temporaryPath)>;
// As ReplaceFileContent, with the content written by `fill` (for writers
// that take a file name rather than bytes). Whatever `fill` wrote is flushed
// to the disk before the rename; on any failure the temporary is removed.
ReplaceOutcome ReplaceFileThrough(const std::string& path, const TemporaryFiller& fill,
                                  unsigned permissions = 0600);

}  // namespace platform
