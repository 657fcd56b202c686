/*
 * Keeps one player function, swapped atomically from any thread; PlaySoundFile does nothing until
 * one is installed.
 */
#include "platform/sound.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<SoundPlayer> installedPlayer{nullptr};
}

void SetSoundPlayer(SoundPlayer player) { installedPlayer = player; }

void PlaySoundFile(const Text& path)
{
    if (SoundPlayer player = installedPlayer.load()) player(path);
}

}  // namespace platform
