#pragma once
// The search for a top-level window of another program by its window class
// and title, as FindWindow does.
#include "platform/text.h"

namespace platform {

// True when a top-level window of class `windowClass` with the title `title`
// (code page 936) exists now. Without a desktop: false.
bool TopLevelWindowExists(const Text& windowClass, const Text& title);

}  // namespace platform
