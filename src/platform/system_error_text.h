#pragma once
// The system's own words for an error number, as the program shows them.
#include "platform/text.h"

namespace platform {

// The description of `error` (an errno value) in the language of the
// user's locale, as code page 936 text; never throws.
Text SystemErrorText(int error);

}  // namespace platform
