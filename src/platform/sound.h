#pragma once
// Plays a sound file once, from any thread. A file that is missing or cannot
// be played plays nothing; the call never waits for the sound to end.
// Forwarded to the installed desktop (platform/desktop.h).
#include "platform/text.h"

namespace platform {

// `path` relative to the current working directory, or absolute. A bare file
// name (no folder in it), the way the program names its alert sound, is
// looked for where alert sounds are kept (alert_sound.h): the current folder,
// then the user's own folder of the program, and failing both the desktop's
// default message sound plays instead.
void PlaySoundFile(const Text& path);

}  // namespace platform
