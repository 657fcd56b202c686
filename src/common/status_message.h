#pragma once
// Every message of the program goes to the message part of the status bar
// 状态条1 (platform::kMessagePart, part 1; the caption part 0 names what it
// reports).
#include "platform/text.h"

// Shows `message` in the message part of 状态条1; without the status bar,
// nothing.
void ShowStatusMessage(const platform::Text& message);
