#pragma once
// The clipboard's text, as the program holds text (code page 936).
// Forwarded to the installed desktop (platform/desktop.h).
#include "platform/text.h"

namespace platform {

// Puts `gbk` on the clipboard as text; false when there is no clipboard.
bool SetClipboardText(const Text& gbk);
// The clipboard's text; empty when it holds none.
Text ClipboardText();

}  // namespace platform
