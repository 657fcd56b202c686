#pragma once
// Every message of the program goes to part 1 of the status bar 状态条1
// (part 0 names what part 1 reports).
#include "platform/text.h"

// Shows `message` in part 1 of 状态条1; without the status bar, nothing.
void ShowStatusMessage(const platform::Text& message);
