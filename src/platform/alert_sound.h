#pragma once
// Where the program's alert sound is found. The sound a seller hears is a
// file of the seller's own choosing, "信息.mp3", looked for first in the
// folder the program was started from (the folder of a copy started from a
// shell, the home folder of one started from the menu), then in the user's
// own folder of the program (program_dir.h). Without either, the desktop's
// default message sound plays: the one of the freedesktop sound theme, which
// the program's package depends on. With none of the three nothing plays.
//
// All routines may be called from any thread; none throws. Nothing is cached:
// every call looks at the files as they are then.
#include "platform/text.h"

namespace platform {

// The freedesktop sound theme's message sound (Debian's
// sound-theme-freedesktop).
inline constexpr const char* kThemeMessageSound = "/usr/share/sounds/freedesktop/stereo/message.oga";

// The default message sound, in the file system's bytes: the theme's unless
// set otherwise.
FilePath DefaultAlertSound();
// Tests point the default message sound elsewhere; empty returns to the
// theme's.
void SetDefaultAlertSound(const FilePath& path);

// The file to play for the alert sound named `name` (one file name, code page
// 936 text, converted to the file system's names once): `name` itself when
// the current folder holds such a file (relative, so it is found from the
// folder current when it is played), else that name in the user's own folder
// of the program, else the default message sound; empty when none of them is
// a readable file. A folder in `name` is not followed: its separators become
// part of the one file name, as every name joined by the program.
FilePath AlertSoundPath(const Text& name);

}  // namespace platform
