// The code page 936 text operations: searches that step over double-byte
// characters, cutting and joining, trimming, case folding, numbers, the
// conversions to and from UTF-8, and file names made from text.
// Input: a text, then the text searched for and a separator or replacement,
// separated by zero bytes.
#include <climits>

#include "fuzz_support.h"
#include "platform/program_dir.h"
#include "platform/text.h"

using platform::Text;

namespace {

// Is byte i (0-based) the start of a unit, stepping from the text's start?
bool IsUnitStart(const Text& text, size_t at)
{
    size_t i = 0;
    while (i < at) i += platform::CharacterLength(text, i);
    return i == at;
}

void CheckFound(const Text& text, const Text& what, int found, bool ignoreCase)
{
    if (found < 0) {
        FUZZ_CHECK(found == -1);
        return;
    }
    FUZZ_CHECK(found >= 1 && static_cast<size_t>(found) - 1 + what.size() <= text.size());
    FUZZ_CHECK(IsUnitStart(text, static_cast<size_t>(found) - 1));
    const Text there = text.substr(static_cast<size_t>(found) - 1, what.size());
    if (ignoreCase)
        FUZZ_CHECK(platform::LowerAscii(there).size() == what.size());
    else
        FUZZ_CHECK(there == what);
}

void CheckSearches(const Text& text, const Text& what)
{
    const int first = platform::Find(text, what);
    CheckFound(text, what, first, false);
    CheckFound(text, what, platform::FindNoCase(text, what), true);
    const int last = platform::FindLast(text, what);
    CheckFound(text, what, last, false);
    FUZZ_CHECK((first < 0) == (last < 0));
    FUZZ_CHECK(last >= first);
    FUZZ_CHECK(platform::Contains(text, what) == (first > 0));
    if (first > 0) {
        // The next search from one past a match finds a later one.
        const int next = platform::Find(text, what, first + 1);
        FUZZ_CHECK(next < 0 || next > first);
        FUZZ_CHECK(next <= last);
    }
}

void CheckSplitJoin(const Text& text, const Text& separator)
{
    const std::vector<Text> pieces = platform::Split(text, separator);
    const Text joined = platform::Join(pieces, separator);
    // Joining gives the text back, less one final separator.
    FUZZ_CHECK(joined == text || joined + separator == text);
    if (text.empty()) FUZZ_CHECK(pieces.empty());
}

void CheckCuts(const Text& text, int n)
{
    FUZZ_CHECK(platform::Left(text, n).size() <= text.size());
    FUZZ_CHECK(platform::EndsWith(text, platform::Right(text, n)));
    FUZZ_CHECK(platform::StartsWith(text, platform::Left(text, n)));
    const Text middle = platform::Middle(text, n, n);
    FUZZ_CHECK(middle.empty() || fuzz::IsPieceOf(middle, text));
}

void CheckSpaces(const Text& text)
{
    const Text trimmed = platform::Trim(text);
    FUZZ_CHECK(fuzz::IsPieceOf(trimmed, text));
    FUZZ_CHECK(platform::Trim(trimmed) == trimmed);
    const Text removed = platform::RemoveSpaces(text);
    FUZZ_CHECK(removed.size() <= text.size());
    FUZZ_CHECK(platform::RemoveSpaces(removed) == removed);
    const std::string_view blanks = platform::TrimBlanks(text);
    FUZZ_CHECK(blanks.empty() || (blanks.front() != ' ' && blanks.back() != '\t' && blanks.back() != ' '));
}

void CheckConversions(const Text& text)
{
    const std::string utf8 = platform::Utf8FromGbk(text);
    FUZZ_CHECK(fuzz::IsValidUtf8(utf8));
    // Text that converts without a "?" of its own converts back unchanged.
    const Text back = platform::GbkFromUtf8(utf8);
    size_t marks = 0, marksBefore = 0;
    for (char c : utf8) marks += c == '?';
    for (char c : text) marksBefore += c == '?';
    if (marks == marksBefore) FUZZ_CHECK(back == text);
    // Any bytes read as UTF-8 give text that converts to UTF-8 again.
    const Text gbk = platform::GbkFromUtf8(text);
    FUZZ_CHECK(fuzz::IsValidUtf8(platform::Utf8FromGbk(gbk)));
}

void CheckNumbers(const Text& text)
{
    const int value = platform::ToInt(text);
    if (value != INT_MAX && value != INT_MIN) {
        // Written out again, the number reads the same.
        FUZZ_CHECK(platform::ToInt(platform::FromInt(value)) == value);
    }
}

void CheckFileName(const Text& text)
{
    const platform::FilePath name = platform::FileNameOfText(text);
    FUZZ_CHECK(fuzz::IsValidUtf8(name));
    const platform::FilePath path = platform::JoinPath("/program", name);
    FUZZ_CHECK(platform::StartsWith(path, "/program/"));
    const std::string file = path.substr(9);
    FUZZ_CHECK(file.find('/') == std::string::npos && file.find('\0') == std::string::npos);
    FUZZ_CHECK(file != "." && file != "..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto parts = fuzz::PartsOf(fuzz::TextOf(data, size), '\0', 3);
    const Text& text = parts[0];
    const Text what = parts[1].empty() ? Text(";") : parts[1];

    for (size_t i = 0; i < text.size(); ++i) {
        const size_t unit = platform::CharacterLength(text, i);
        FUZZ_CHECK(unit == 1 || (unit == 2 && i + 1 < text.size() &&
                                 platform::IsLeadByte(static_cast<unsigned char>(text[i]))));
    }
    CheckSearches(text, what);
    CheckSplitJoin(text, what);
    CheckCuts(text, static_cast<int>(what.size()) - 2);
    CheckCuts(text, static_cast<int>(text.size() / 2));
    CheckSpaces(text);
    CheckConversions(text);
    CheckNumbers(text);
    CheckFileName(text);

    const Text lower = platform::LowerAscii(text);
    FUZZ_CHECK(lower.size() == text.size());
    FUZZ_CHECK(platform::ReplaceAll(text, what, what) == text);
    const Text replaced = platform::ReplaceAll(text, what, parts[2]);
    if (platform::Find(text, what) < 0) FUZZ_CHECK(replaced == text);
    FUZZ_CHECK(platform::TextOfBytes(text).find('\0') == Text::npos);
    return 0;
}
