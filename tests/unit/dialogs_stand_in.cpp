/*
 * Stands in for the message and input boxes: each message box call is counted and its text, title
 * and flags stored in one static record, which LastMessageBox returns. The answer is that of a box
 * closed without a button: Cancel where offered, otherwise No, otherwise OK; the input box always
 * reports no input.
 */
#include "dialogs_stand_in.h"

#include "platform/dialogs.h"

namespace unit_test {

AskedMessageBox& LastMessageBox()
{
    static AskedMessageBox asked;
    return asked;
}

}  // namespace unit_test

namespace platform {

int ShowMessageBox(const Text& text, const Text& title, unsigned windowsFlags)
{
    unit_test::AskedMessageBox& asked = unit_test::LastMessageBox();
    ++asked.count;
    asked.text = text;
    asked.title = title;
    asked.flags = windowsFlags;
    // The low four bits of the flags choose the button set.
    switch (windowsFlags & 0x0F) {
    case kMbOkCancel: return kIdCancel;
    case kMbYesNoCancel: return kIdCancel;
    case kMbYesNo: return kIdNo;
    default: return kIdOk;
    }
}

bool ShowInputBox(const Text&, const Text&, Text&) { return false; }

}  // namespace platform
