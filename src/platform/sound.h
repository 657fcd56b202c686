#pragma once
// Plays a sound file once, from any thread. A file that is missing or cannot
// be played plays nothing; the call never waits for the sound to end.
// Forwarded to the installed desktop (platform/desktop.h).
#include "platform/text.h"

namespace platform {

// `path` relative to the current working directory, or absolute.
void PlaySoundFile(const Text& path);

}  // namespace platform
