#pragma once
// Plays a sound file once, from any thread. A file that is missing or cannot
// be played plays nothing; the call never waits for the sound to end.
#include "platform/text.h"

namespace platform {

// `path` relative to the current working directory, or absolute.
void PlaySoundFile(const Text& path);

// The Qt layer installs the real player; until then nothing is played.
using SoundPlayer = void (*)(const Text& path);
void SetSoundPlayer(SoundPlayer player);

}  // namespace platform
