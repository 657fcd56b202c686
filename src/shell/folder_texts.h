#pragma once
// Chinese texts of the start's check of the program's per-user folders,
// converted once into code page 936.
#include "common/texts.h"

namespace texts {

DORVAN_TEXT(kNoHomeFolder, "找不到用户的主文件夹，无法保存数据。");
// Followed by the folder.
DORVAN_TEXT(kFolderOfAnotherUser, "文件夹不属于当前用户，无法保存数据：");
DORVAN_TEXT(kCannotStart, "无法启动");

}  // namespace texts
