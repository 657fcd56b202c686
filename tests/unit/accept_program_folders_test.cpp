// The start's answer to the preparation of the program's per-user folders:
// nothing to say when they are fine, else a message box that says why the
// program cannot keep its files.
#include "shell/accept_program_folders.h"

#include <gtest/gtest.h>

#include "shell/folder_texts.h"
#include "tests/support/fake_desktop.h"

namespace {

using Problem = platform::FolderReport::Problem;

TEST(AcceptProgramFolders, NamesWhyTheProgramCannotKeepItsFiles)
{
    const struct {
        const char* what;
        platform::FolderReport report;
        bool accepted;
        platform::Text text;
    } cases[] = {
        {"folders ready", {Problem::kNone, ""}, true, ""},
        {"no home folder", {Problem::kNoHomeFolder, ""}, false, texts::kNoHomeFolder},
        {"a folder of another user",
         {Problem::kNotTheUsers, "/home/\xE7\x94\xA8\xE6\x88\xB7/.local/share/dorvan"},
         false,
         texts::kFolderOfAnotherUser + "/home/\xD3\xC3\xBB\xA7/.local/share/dorvan"},
    };
    for (const auto& c : cases) {
        test_support::FakeDesktop& desktop = test_support::InstallFakePlatform();
        EXPECT_EQ(AcceptProgramFolders(c.report), c.accepted) << c.what;
        const auto boxes = desktop.MessageBoxes();
        ASSERT_EQ(boxes.size(), c.accepted ? 0u : 1u) << c.what;
        if (c.accepted) continue;
        EXPECT_EQ(boxes[0].text, c.text) << c.what;
        EXPECT_EQ(boxes[0].title, texts::kCannotStart) << c.what;
    }
}

}  // namespace
