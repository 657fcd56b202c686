#include "platform/text.h"

#include <iconv.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace platform {
namespace {

inline unsigned char Byte(std::string_view s, size_t i)
{
    return static_cast<unsigned char>(s[i]);
}

inline bool IsFullWidthSpace(std::string_view s, size_t i)
{
    return i + 1 < s.size() && Byte(s, i) == 0xA1 && Byte(s, i + 1) == 0xA1;
}

inline char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Does `what` stand at byte i of `text`? With ignoreCase, single-byte units
// of the text are compared without regard to ASCII letter case; the bytes of
// double-byte characters always compare exactly.
bool MatchesAt(std::string_view text, size_t i, std::string_view what, bool ignoreCase)
{
    if (i + what.size() > text.size()) return false;
    if (!ignoreCase) return std::memcmp(text.data() + i, what.data(), what.size()) == 0;
    size_t j = 0;
    while (j < what.size()) {
        size_t unit = CharacterLength(text, i + j);
        if (unit == 2) {
            if (j + 1 >= what.size()) return false;
            if (text[i + j] != what[j] || text[i + j + 1] != what[j + 1]) return false;
        } else if (FoldAscii(text[i + j]) != FoldAscii(what[j])) {
            return false;
        }
        j += unit;
    }
    return true;
}

int FindUnits(std::string_view text, std::string_view what, int start, bool ignoreCase)
{
    if (what.empty() || text.empty()) return -1;
    if (start < 1) start = 1;
    const size_t from = static_cast<size_t>(start) - 1;
    if (from >= text.size()) return -1;
    for (size_t i = 0; i < text.size(); i += CharacterLength(text, i)) {
        if (i < from) continue;
        if (i + what.size() > text.size()) return -1;
        if (MatchesAt(text, i, what, ignoreCase)) return static_cast<int>(i) + 1;
    }
    return -1;
}

// One converter per thread and direction: iconv handles are not shared.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (handle_ != reinterpret_cast<iconv_t>(-1)) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts, putting `replacement` in place of input that has no
    // equivalent: `skipInvalid` says how many bytes an unconvertible
    // sequence at position i occupies.
    template <typename SkipFn>
    std::string Convert(std::string_view input, SkipFn skipInvalid, std::string_view replacement)
    {
        std::string out;
        if (handle_ == reinterpret_cast<iconv_t>(-1) || input.empty()) return out;
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        out.reserve(input.size() * 2);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            if (result != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: replace the offending sequence and go on.
            out.append(replacement);
            size_t position = input.size() - inLeft;
            size_t skip = skipInvalid(input, position);
            if (skip > inLeft) skip = inLeft;
            in += skip;
            inLeft -= skip;
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t handle_;
};

size_t Utf8SequenceLength(std::string_view s, size_t i)
{
    unsigned char b = Byte(s, i);
    size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // Stop at the first byte that is not a continuation byte.
    size_t n = 1;
    while (n < length && i + n < s.size() && (Byte(s, i + n) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

size_t CharacterLength(std::string_view text, size_t i)
{
    return (IsLeadByte(Byte(text, i)) && i + 1 < text.size()) ? 2 : 1;
}

Text GbkFromUtf8(std::string_view utf8)
{
    // One "?" for each character (or broken sequence) without a code.
    thread_local Converter converter("CP936", "UTF-8");
    return converter.Convert(utf8, Utf8SequenceLength, "?");
}

std::string Utf8FromGbk(std::string_view gbk)
{
    // One "?" for each byte that does not begin a valid character; the byte
    // after it is read afresh, as it may be a character of its own.
    thread_local Converter converter("UTF-8", "CP936");
    return converter.Convert(
        gbk, [](std::string_view, size_t) { return size_t{1}; }, "?");
}

int Find(std::string_view text, std::string_view what, int start)
{
    return FindUnits(text, what, start, false);
}

int FindNoCase(std::string_view text, std::string_view what, int start)
{
    return FindUnits(text, what, start, true);
}

bool Contains(std::string_view text, std::string_view what)
{
    return Find(text, what) > 0;
}

int FindLast(std::string_view text, std::string_view what)
{
    if (what.empty()) return -1;
    int last = -1;
    for (size_t i = 0; i + what.size() <= text.size(); i += CharacterLength(text, i)) {
        if (MatchesAt(text, i, what, false)) last = static_cast<int>(i) + 1;
    }
    return last;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Text Trim(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size()) {
        if (text[begin] == ' ')
            begin += 1;
        else if (IsFullWidthSpace(text, begin))
            begin += 2;
        else
            break;
    }
    // Walk forward so that a trailing A1 A1 is only taken when it is a
    // character of its own, not the trail byte of one character and the
    // lead byte of the next.
    size_t end = begin;
    for (size_t i = begin; i < text.size();) {
        size_t unit = CharacterLength(text, i);
        bool space = text[i] == ' ' || (unit == 2 && IsFullWidthSpace(text, i));
        i += unit;
        if (!space) end = i;
    }
    return Text(text.substr(begin, end - begin));
}

std::string_view TrimBlanks(std::string_view text, std::string_view blanks)
{
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return text.substr(text.size());
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

Text RemoveSpaces(std::string_view text)
{
    Text out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t unit = CharacterLength(text, i);
        bool space = text[i] == ' ' || (unit == 2 && IsFullWidthSpace(text, i));
        if (!space) out.append(text.substr(i, unit));
        i += unit;
    }
    return out;
}

Text Left(std::string_view text, int length)
{
    if (length <= 0) return Text();
    return Text(text.substr(0, static_cast<size_t>(length)));
}

Text Right(std::string_view text, int length)
{
    if (length <= 0) return Text();
    size_t n = static_cast<size_t>(length);
    if (n >= text.size()) return Text(text);
    return Text(text.substr(text.size() - n));
}

Text Middle(std::string_view text, int start, int length)
{
    if (length <= 0) return Text();
    if (start < 1) start = 1;
    size_t from = static_cast<size_t>(start) - 1;
    if (from >= text.size()) return Text();
    return Text(text.substr(from, static_cast<size_t>(length)));
}

std::vector<Text> Split(std::string_view text, std::string_view separator)
{
    std::vector<Text> pieces;
    if (text.empty()) return pieces;
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    int position = 1;
    for (;;) {
        int found = Find(text, separator, position);
        if (found < 0) {
            Text last(text.substr(static_cast<size_t>(position) - 1));
            // One empty piece after a final separator is dropped.
            if (!last.empty()) pieces.push_back(std::move(last));
            break;
        }
        pieces.emplace_back(
            text.substr(static_cast<size_t>(position) - 1, static_cast<size_t>(found - position)));
        position = found + static_cast<int>(separator.size());
        if (static_cast<size_t>(position) > text.size()) break;
    }
    return pieces;
}

Text Join(const std::vector<Text>& pieces, std::string_view separator)
{
    Text out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out.append(separator);
        out.append(pieces[i]);
    }
    return out;
}

Text LowerAscii(std::string_view text)
{
    Text out(text);
    for (size_t i = 0; i < out.size();) {
        size_t unit = CharacterLength(out, i);
        if (unit == 1) out[i] = FoldAscii(out[i]);
        i += unit;
    }
    return out;
}

Text ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    if (from.empty()) return Text(text);
    Text out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (MatchesAt(text, i, from, false)) {
            out.append(to);
            i += from.size();
        } else {
            size_t unit = CharacterLength(text, i);
            out.append(text.substr(i, unit));
            i += unit;
        }
    }
    return out;
}

Text TextOfBytes(std::string_view bytes)
{
    size_t zero = bytes.find('\0');
    return Text(zero == std::string_view::npos ? bytes : bytes.substr(0, zero));
}

int ToInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
        ++i;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

Text FromInt(long long value)
{
    return std::to_string(value);
}

}  // namespace platform
