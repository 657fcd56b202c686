/*
 * Turns code page 936 text into UTF-8 cell text and tells whether a cell's text would start a
 * formula. CellUtf8 relies on CutToCharacters to keep within the length limit.
 */
#include "platform/spreadsheet_cell_text.h"

#include "platform/text.h"

namespace platform {

std::string_view CutToCharacters(std::string_view utf8, size_t most)
{
    size_t characters = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Every byte but a continuation byte (10xxxxxx) begins a character.
        const bool begins = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        // Reaching the start of character most + 1 ends the cut: for "aéb" and most 2, "b" begins
        // at byte 3, giving "aé".
        if (begins && characters++ == most) return utf8.substr(0, i);
    }
    return utf8;
}

std::string CellUtf8(std::string_view gbk, size_t most)
{
    try {
        std::string utf8 = Utf8FromGbk(gbk);
        std::erase(utf8, '\0');
        utf8.resize(CutToCharacters(utf8, most).size());
        return utf8;
    } catch (...) {
        return std::string();
    }
}

bool LooksLikeFormula(std::string_view text)
{
    if (text.empty()) return false;
    switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r': return true;
    default: return false;
    }
}

}  // namespace platform
