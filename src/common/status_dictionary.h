#pragma once
// The status dictionary Config.ini in the program directory: carrier action
// codes as sections, each with the status word as its "name" value. It is
// read afresh at every lookup; nothing of it is kept in memory.
#include <utility>
#include <vector>

#include "platform/text.h"

// The path of Config.ini in the program directory (the file system's bytes).
platform::FilePath StatusDictionaryPath();
// The 633-byte default content (21 entries, CR LF, no final line end).
const platform::Text& DefaultStatusDictionaryText();

// Creates Config.ini with the default content when no file or folder of
// that name exists; an existing file, even an empty one, is never touched.
void SeedStatusDictionary();
// The status word of an action code: the stored word, "运送中" when the
// file, the section or its "name" is missing, empty text for an empty code.
platform::Text LookUpStatusWord(const platform::Text& actionCode);
// Every (code, word) pair in file order; a section without "name" gives an
// empty word; a missing file gives no pairs.
std::vector<std::pair<platform::Text, platform::Text>> ListStatusCodes();
// Stores a word for a code, unchanged: in place for a known code, as a new
// section at the end for a new one. A code is found as lookups find it,
// letters without regard to case and blanks at its end not counted, so
// "consign " changes the section "CONSIGN".
void SaveStatusWord(const platform::Text& code, const platform::Text& word);
