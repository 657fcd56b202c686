#pragma once
// Text as the program holds it: bytes in code page 936 (GBK). Lengths and
// positions count bytes, positions are 1-based, and every search steps over a
// double-byte character (a lead byte from 0x81 to 0xFE and the byte after it)
// as one unit, so a match never begins on the trail byte of such a character.
// 0x80 (the euro sign) and 0xFF are characters of one byte.
// A missing text and an empty text are the same.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Text = std::string;       // code page 936 bytes
using ByteArray = std::string;  // raw bytes, may hold zero bytes
// A file's or folder's name as the file system holds it: its own bytes from
// end to end, never converted (only a part made from code page 936 text, such
// as a seller's account name, is converted once, when the name is built).
using FilePath = std::string;

// Is this byte the first of a double-byte character (0x81 to 0xFE)?
constexpr bool IsLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}
// Length in bytes (1 or 2) of the character that starts at byte i (0-based)
// of `text`: a lead byte takes the byte after it along, when there is one.
size_t CharacterLength(std::string_view text, size_t i);

// Conversions at the edges (widgets, names taken from file names, UTF-8 where
// the program converts), written as the system's own conversions write them:
// a character without a code in the target (an emoji or "ö" in code page
// 936) becomes one "?", and so does every byte that does not begin a valid
// character of the source. No call ever throws.
Text GbkFromUtf8(std::string_view utf8);
std::string Utf8FromGbk(std::string_view gbk);
// The same conversion as Utf8FromGbk, under the name the URL encoding uses.
inline std::string Utf8FromGbkMarkingInvalid(std::string_view gbk)
{
    return Utf8FromGbk(gbk);
}

// First occurrence of `what` at or after byte position `start` (1-based), or
// -1. An empty `what`, a start beyond the text or an empty text give -1.
int Find(std::string_view text, std::string_view what, int start = 1);
// As Find, with ASCII letters compared without regard to case.
int FindNoCase(std::string_view text, std::string_view what, int start = 1);
bool Contains(std::string_view text, std::string_view what);
// Last occurrence of `what` (the one a repeated Find from one past each
// match ends on), or -1.
int FindLast(std::string_view text, std::string_view what);

// Plain byte comparisons of the text's first or last bytes. They do not look
// at character boundaries; with a prefix or suffix that begins with an ASCII
// byte below 0x40 (".", "=", "/", "#" ...) that never matters, as no trail
// byte of a double-byte character is below 0x40.
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

// ASCII spaces and the full-width space (A1 A1) removed at both ends only;
// tabs, CR and LF stay.
Text Trim(std::string_view text);
// The blanks of file formats (INI lines, cookie lines) removed at both ends:
// the given ASCII bytes, spaces and tabs unless told otherwise. No trail byte
// of a double-byte character is an ASCII space or control byte, so this is
// safe on code page 936 text. The result is a view into `text`.
std::string_view TrimBlanks(std::string_view text, std::string_view blanks = " \t");
// Every ASCII space and every full-width space removed, also inside.
Text RemoveSpaces(std::string_view text);

// A length of zero or less gives empty text; parts are cut short at the ends.
Text Left(std::string_view text, int length);
Text Right(std::string_view text, int length);
// From 1-based `start`, `length` bytes (cut short at the end of the text).
Text Middle(std::string_view text, int start, int length);

// Split at `separator`: empty pieces between two separators remain, one empty
// piece after a final separator is dropped, and an empty text gives no pieces.
std::vector<Text> Split(std::string_view text, std::string_view separator);
// Joins pieces with `separator` between them.
Text Join(const std::vector<Text>& pieces, std::string_view separator);

Text LowerAscii(std::string_view text);
// Every occurrence of `from` (stepping over double-byte characters) replaced.
Text ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// The bytes up to the first zero byte (all of them when there is none).
Text TextOfBytes(std::string_view bytes);

// Integer value of a text: leading ASCII spaces skipped, an optional sign,
// then the leading decimal digits; no digits give 0. Clamped to int's range.
int ToInt(std::string_view text);
Text FromInt(long long value);

}  // namespace platform
