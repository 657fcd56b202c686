#pragma once
// The lines of an INI-shaped file, as the registry stand-in's hive files and
// the private-profile files share them: "[name]" section lines, "key=value"
// lines, and others (comments, blank lines) that are kept but carry nothing.
// What the two make of names and values (escapes, typed values, quotes) is
// their own business; this file only cuts lines and tells their kinds.
#include <string_view>
#include <vector>

namespace platform {

// One line of a file's bytes: its text and its line end. Lines end at line
// feeds; a carriage return before the line feed belongs to the line end, as
// does one at the very end of the file. The views point into the content.
struct IniLineText {
    std::string_view text;    // without the line end
    std::string_view ending;  // "\r\n", "\n", "\r" or "" (a last line without one)
};
// The lines of `content`; a line feed at the very end starts no further line.
std::vector<IniLineText> SplitIniLines(std::string_view content);

// The UTF-8 byte-order mark an editor may put at the start of a file. It is
// no part of the first line: a reader takes it off before splitting the
// content into lines (and a writer may put it back in front).
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// The byte-order mark at the start of `content`, or empty.
std::string_view ByteOrderMarkOf(std::string_view content);

// How a file format reads its lines.
struct IniRules {
    std::string_view blanks;        // taken off both ends of lines, names and values
    std::string_view commentMarks;  // first bytes (after blanks) of comment lines
    // True: a section line is "[" ... "]" with nothing after the "]", and its
    // name is all between the outer brackets (the final byte closes it: a
    // format with these rules writes every "]" inside a name escaped).
    // False: any line starting with "[" is a section line, its name running
    // to the first "]" character or the end; the name is read a character at
    // a time (code page 936), so the trail byte 5D of a double-byte character
    // (乚 = 81 5D) belongs to the name and does not end it.
    bool sectionFillsLine;
};

struct IniLine {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    std::string_view name;   // Section: its name; Entry: the key (without blanks)
    std::string_view value;  // Entry: all after the first "=" (without blanks)
};
// Reads one line's text (without its line end). The views point into `text`.
IniLine ReadIniLine(std::string_view text, const IniRules& rules);

}  // namespace platform
