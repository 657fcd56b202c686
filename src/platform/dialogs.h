#pragma once
// The message box and the input box, both modal; they return when closed.
// Forwarded to the installed desktop (platform/desktop.h).
#include "platform/text.h"

namespace platform {

// Windows message-box flags: the low four bits choose the buttons, the next
// four the icon.
constexpr unsigned kMbOk = 0x0;
constexpr unsigned kMbOkCancel = 0x1;
constexpr unsigned kMbYesNoCancel = 0x3;
constexpr unsigned kMbYesNo = 0x4;
constexpr unsigned kMbIconError = 0x10;
constexpr unsigned kMbIconQuestion = 0x20;
constexpr unsigned kMbIconExclamation = 0x30;
constexpr unsigned kMbIconInformation = 0x40;
constexpr unsigned kMbTaskModal = 0x2000;

// The button the box was closed with.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// Shows a modal message box over the main window (when there is one) and
// returns the button pressed. Closing the box without a button gives the
// answer of its cancel button: Cancel, No for a Yes/No box, OK for an OK box.
int ShowMessageBox(const Text& text, const Text& title, unsigned windowsFlags);

// Asks for one line of text, starting with `inOut`. OK: `inOut` becomes the
// text entered and the result is true. Cancel: `inOut` stays, false.
bool ShowInputBox(const Text& title, const Text& prompt, Text& inOut);

}  // namespace platform
