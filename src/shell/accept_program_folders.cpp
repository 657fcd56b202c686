#include "shell/accept_program_folders.h"

#include "platform/dialogs.h"
#include "shell/folder_texts.h"

bool AcceptProgramFolders(const platform::FolderReport& report)
{
    platform::Text text;
    switch (report.problem) {
    case platform::FolderReport::Problem::kNone: return true;
    case platform::FolderReport::Problem::kNoHomeFolder: text = texts::kNoHomeFolder; break;
    case platform::FolderReport::Problem::kNotTheUsers:
        text = texts::kFolderOfAnotherUser + platform::GbkFromUtf8(report.folder);
        break;
    }
    platform::ShowMessageBox(text, texts::kCannotStart, platform::kMbOk | platform::kMbIconError);
    return false;
}
