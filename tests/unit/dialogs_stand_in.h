#pragma once
// The message and input boxes for tests without a window system: the Qt
// layer that shows them is not linked into unit_tests, so these stand in.
// They answer as a box closed without a button would and remember the last
// message box asked for.
#include "platform/text.h"

namespace unit_test {

struct AskedMessageBox {
    int count = 0;
    platform::Text text;
    platform::Text title;
    unsigned flags = 0;
};

AskedMessageBox& LastMessageBox();

}  // namespace unit_test
