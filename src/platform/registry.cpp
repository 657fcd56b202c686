// The registry stand-in: each hive is a text file of keys and values.
//
//   ; a comment
//   [Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_GPU_RENDERING]
//   dorvan=dword:00000001
//   Version=9.11.9600.16428
//
// A key line is the key's path in square brackets; a value line is the value
// name, "=", and the data: "dword:" and eight hex digits for a REG_DWORD,
// otherwise text (an optional "sz:" in front marks text that could be read as
// something else). Text is code page 936 bytes as the program holds it. In
// names and data the bytes that would break a line's shape ("%", control
// bytes, "=", "[" and "]" in names, spaces at either end) are written as "%"
// and two hex digits. Keys and value names compare without regard to the case
// of ASCII letters, as the Windows registry does; when a value appears twice,
// the later line counts, and a write replaces that line. Lines the program
// does not understand (comments, blank lines) are kept as they are.
#include "platform/registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/ini_lines.h"
#include "platform/user_dirs.h"

namespace platform {

namespace {

constexpr std::string_view kDwordPrefix = "dword:";
constexpr std::string_view kTextPrefix = "sz:";
constexpr size_t kLargestHiveFile = 16 * 1024 * 1024;

std::mutex registryMutex;
std::string currentUserFileSetting;   // empty: the default location
std::string localMachineFileSetting;  // empty: the default location

// ------------------------------------------------------------ file names

std::string DefaultCurrentUserFile()
{
    const std::string configHome = UserConfigDir();
    if (configHome.empty()) return {};
    return configHome + "/dorvan/registry-hkcu.ini";
}

std::string HiveFile(RegistryHive hive)
{
    if (hive == RegistryHive::CurrentUser) {
        return currentUserFileSetting.empty() ? DefaultCurrentUserFile() : currentUserFileSetting;
    }
    return localMachineFileSetting.empty() ? "/etc/dorvan/registry-hklm.ini" : localMachineFileSetting;
}

// ------------------------------------------------------------ text forms

bool IsLeadByte(char c)
{
    return static_cast<unsigned char>(c) >= 0x80;
}

// The form keys are compared in: folded, without backslashes at the end.
Text KeyForm(std::string_view key)
{
    Text folded = LowerAscii(key);
    // Backslashes at the end are dropped, but not the trail byte of a
    // double-byte character: find where the last character starts.
    for (;;) {
        size_t lastStart = Text::npos;
        for (size_t i = 0; i < folded.size(); ++i) {
            lastStart = i;
            if (IsLeadByte(folded[i]) && i + 1 < folded.size()) ++i;
        }
        if (lastStart == Text::npos || folded[lastStart] != '\\' || lastStart + 1 != folded.size()) {
            return folded;
        }
        folded.pop_back();
    }
}

// Hive files may come with CR LF line ends from another system; the
// carriage return stays part of a line and is a blank like a space.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trimmed(std::string_view text)
{
    return TrimBlanks(text, kBlanks);
}

// A key line must be whole ("[" key "]"); ";" and "#" start comments.
constexpr IniRules kHiveRules{kBlanks, ";#", true};

enum class Part { Key, Name, Data };

std::string Escaped(std::string_view text, Part part)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        bool escape = c < 0x20 || c == 0x7F || c == '%';
        if (part != Part::Data && (c == '[' || c == ']' || c == '=')) escape = true;
        if (part == Part::Name && i == 0 && (c == ';' || c == '#')) escape = true;
        if (c == ' ' && (i == 0 || i + 1 == text.size())) escape = true;
        if (escape) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%" and two hex digits back to the byte; any other "%" stays as written.
Text Unescaped(std::string_view text)
{
    Text out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && LowerAscii(text.substr(0, prefix.size())) == prefix;
}

std::optional<std::uint32_t> DwordOfData(std::string_view data)
{
    if (!StartsWithNoCase(data, kDwordPrefix)) return std::nullopt;
    const std::string_view digits = data.substr(kDwordPrefix.size());
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::string DataOfDword(std::uint32_t value)
{
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value));
    return std::string(kDwordPrefix) + digits;
}

// ------------------------------------------------------------ hive content

struct Line {
    enum class Kind { Other, Key, Value } kind = Kind::Other;
    std::string raw;
    Text key;          // Key: its compared form
    Text name;         // Value: its compared form
    std::string data;  // Value: the data as written (still escaped)
};

struct Hive {
    std::vector<Line> lines;
};

Line ParsedLine(std::string_view raw)
{
    Line line;
    line.raw = std::string(raw);
    const IniLine read = ReadIniLine(raw, kHiveRules);
    if (read.kind == IniLine::Kind::Section) {
        line.kind = Line::Kind::Key;
        line.key = KeyForm(Unescaped(read.name));
    } else if (read.kind == IniLine::Kind::Entry) {
        line.kind = Line::Kind::Value;
        line.name = LowerAscii(Unescaped(read.name));
        line.data = std::string(read.value);
    }
    return line;
}

Hive ParsedHive(std::string_view content)
{
    Hive hive;
    for (const IniLineText& text : SplitIniLines(content)) {
        // A line keeps its carriage return; every line is written back with
        // a line feed after it.
        std::string raw(text.text);
        if (!text.ending.empty() && text.ending.front() == '\r') raw += '\r';
        hive.lines.push_back(ParsedLine(raw));
    }
    return hive;
}

std::string ContentOf(const Hive& hive)
{
    std::string content;
    for (const Line& line : hive.lines) {
        content += line.raw;
        content += '\n';
    }
    return content;
}

// Index of the line holding the value (the later one when there are two).
std::optional<size_t> ValueLine(const Hive& hive, const Text& key, const Text& valueName)
{
    const Text wantedKey = KeyForm(key);
    const Text wantedName = LowerAscii(valueName);
    std::optional<size_t> found;
    bool inKey = false;
    for (size_t i = 0; i < hive.lines.size(); ++i) {
        const Line& line = hive.lines[i];
        if (line.kind == Line::Kind::Key) {
            inKey = line.key == wantedKey;
        } else if (inKey && line.kind == Line::Kind::Value && line.name == wantedName) {
            found = i;
        }
    }
    return found;
}

// Where a new value of `key` goes: after the last value or comment line of
// the key's last section, or nowhere when the key has no section yet.
std::optional<size_t> InsertionPoint(const Hive& hive, const Text& key)
{
    const Text wantedKey = KeyForm(key);
    std::optional<size_t> point;
    bool inKey = false;
    for (size_t i = 0; i < hive.lines.size(); ++i) {
        const Line& line = hive.lines[i];
        if (line.kind == Line::Kind::Key) {
            inKey = line.key == wantedKey;
            if (inKey) point = i + 1;
        } else if (inKey && !Trimmed(line.raw).empty()) {
            point = i + 1;
        }
    }
    return point;
}

// ------------------------------------------------------------ files

enum class ReadResult { Read, Missing, Failed };

ReadResult ReadFile(const std::string& path, std::string& content)
{
    content.clear();
    if (path.empty()) return ReadResult::Missing;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    }
    ReadResult result = ReadResult::Read;
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 || content.size() + static_cast<size_t>(count) > kLargestHiveFile) {
            result = ReadResult::Failed;
            break;
        }
        if (count == 0) break;
        content.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    if (result == ReadResult::Failed) content.clear();
    return result;
}

// Writes the hive file anew, creating its folders when missing.
bool ReplaceFile(const std::string& path, std::string_view content)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
        if (error) return false;
    }
    return ReplaceFileAtomically(path, content);
}

std::optional<std::string> ValueData(RegistryHive hive, const Text& key, const Text& valueName)
{
    std::string content;
    if (ReadFile(HiveFile(hive), content) != ReadResult::Read) return std::nullopt;
    const Hive parsed = ParsedHive(content);
    const std::optional<size_t> line = ValueLine(parsed, key, valueName);
    if (!line) return std::nullopt;
    return parsed.lines[*line].data;
}

}  // namespace

namespace {

// Writes a value's data (as the file holds it), creating the key when
// missing.
bool WriteValueData(RegistryHive hive, const Text& key, const Text& valueName, const std::string& data)
{
    if (hive != RegistryHive::CurrentUser || KeyForm(key).empty()) return false;
    try {
        std::lock_guard<std::mutex> guard(registryMutex);
        const std::string path = HiveFile(hive);
        if (path.empty()) return false;
        std::string content;
        // An existing file that cannot be read is not overwritten.
        if (ReadFile(path, content) == ReadResult::Failed) return false;
        Hive parsed = ParsedHive(content);

        const std::string valueLine = Escaped(valueName, Part::Name) + "=" + data;
        if (const std::optional<size_t> line = ValueLine(parsed, key, valueName)) {
            // The name keeps the spelling it was first written with.
            const std::string& raw = parsed.lines[*line].raw;
            parsed.lines[*line] = ParsedLine(raw.substr(0, raw.find('=')) + "=" + data);
        } else if (const std::optional<size_t> point = InsertionPoint(parsed, key)) {
            parsed.lines.insert(parsed.lines.begin() + static_cast<std::ptrdiff_t>(*point),
                                ParsedLine(valueLine));
        } else {
            if (!parsed.lines.empty() && !Trimmed(parsed.lines.back().raw).empty()) {
                parsed.lines.push_back(ParsedLine(""));
            }
            parsed.lines.push_back(ParsedLine("[" + Escaped(key, Part::Key) + "]"));
            parsed.lines.push_back(ParsedLine(valueLine));
        }
        return ReplaceFile(path, ContentOf(parsed));
    } catch (...) {
        return false;
    }
}

}  // namespace

bool RegistryWriteDword(RegistryHive hive, const Text& key, const Text& valueName, std::uint32_t data)
{
    try {
        return WriteValueData(hive, key, valueName, DataOfDword(data));
    } catch (...) {
        return false;  // no memory for the value's line: nothing written
    }
}

bool RegistryWriteText(RegistryHive hive, const Text& key, const Text& valueName, const Text& text)
{
    try {
        return WriteValueData(hive, key, valueName, std::string(kTextPrefix) + Escaped(text, Part::Data));
    } catch (...) {
        return false;  // no memory for the value's line: nothing written
    }
}

std::optional<std::uint32_t> RegistryReadDword(RegistryHive hive, const Text& key, const Text& valueName)
{
    try {
        std::lock_guard<std::mutex> guard(registryMutex);
        const std::optional<std::string> data = ValueData(hive, key, valueName);
        if (!data) return std::nullopt;
        return DwordOfData(*data);
    } catch (...) {
        return std::nullopt;
    }
}

Text RegistryReadText(RegistryHive hive, const Text& key, const Text& valueName, int maxBytes)
{
    if (maxBytes <= 1) return Text();
    try {
        std::lock_guard<std::mutex> guard(registryMutex);
        const std::optional<std::string> data = ValueData(hive, key, valueName);
        if (!data || DwordOfData(*data)) return Text();
        std::string_view written = *data;
        if (StartsWithNoCase(written, kTextPrefix)) written.remove_prefix(kTextPrefix.size());
        Text text = Unescaped(written);
        // A text value ends at its first zero byte, as a C string does.
        if (const size_t zero = text.find('\0'); zero != Text::npos) text.resize(zero);
        // At most maxBytes - 1 bytes, without half of a double-byte character.
        const size_t limit = static_cast<size_t>(maxBytes) - 1;
        if (text.size() > limit) {
            size_t end = 0;
            while (end < limit) {
                const size_t width = IsLeadByte(text[end]) && end + 1 < text.size() ? 2 : 1;
                if (end + width > limit) break;
                end += width;
            }
            text.resize(end);
        }
        return text;
    } catch (...) {
        return Text();
    }
}

void SetRegistryFiles(const std::string& currentUserFile, const std::string& localMachineFile)
{
    std::lock_guard<std::mutex> guard(registryMutex);
    currentUserFileSetting = currentUserFile;
    localMachineFileSetting = localMachineFile;
}

}  // namespace platform
