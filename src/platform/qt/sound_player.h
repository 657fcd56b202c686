#pragma once
// The sound player of platform/sound.h on Qt Multimedia.
namespace platform::qt {

// Installs the player (platform::SetSoundPlayer). Call once the application
// exists. A call may come from any thread: the sound is played from the
// user-interface thread, once, by a player made for it and removed when it
// ends. A missing file plays nothing, and so does every file on a machine
// without an audio output.
void InstallQtSoundPlayer();

}  // namespace platform::qt
