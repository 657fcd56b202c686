#pragma once
// A cell's text as the spreadsheet files hold it: UTF-8, no longer than a
// cell of Excel may be. Pure functions, safe from any thread.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The most characters a cell of Excel (and WPS) holds.
constexpr size_t kMostCellCharacters = 32767;

// `gbk` (code page 936) in UTF-8: a byte that begins no valid character
// becomes "?", zero bytes are dropped (no spreadsheet cell holds one), and
// the text is cut after `most` characters, on a character's boundary.
std::string CellUtf8(std::string_view gbk, size_t most = kMostCellCharacters);

// `utf8` cut after `most` characters (not bytes), never inside one.
std::string_view CutToCharacters(std::string_view utf8, size_t most);

// Would a spreadsheet that reads this text as typed input take it for a
// formula? True when it starts with "=", "+", "-", "@", a tab or a carriage
// return.
bool LooksLikeFormula(std::string_view text);

}  // namespace platform
