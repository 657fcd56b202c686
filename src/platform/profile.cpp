#include "platform/profile.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/ini_lines.h"

namespace platform {
namespace {

struct Line {
    std::string text;    // without its line end
    std::string ending;  // "\r\n", "\n", "\r" or "" for a last line without one
};

// Any line starting with "[" names a section (up to its first "]"); only
// ";" starts a comment; spaces and tabs around names and values are blanks.
constexpr IniRules kProfileRules{" \t", ";", false};

std::optional<std::string> ReadWholeFile(const FilePath& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The lines of a file's content, after a byte-order mark at its start.
std::vector<Line> SplitLines(std::string_view content)
{
    content.remove_prefix(ByteOrderMarkOf(content).size());
    std::vector<Line> lines;
    for (const IniLineText& line : SplitIniLines(content))
        lines.push_back({std::string(line.text), std::string(line.ending)});
    return lines;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && LowerAscii(a) == LowerAscii(b);
}

// The section name of a "[name]" line, or nothing for other lines.
std::optional<std::string> SectionOf(const std::string& lineText)
{
    const IniLine line = ReadIniLine(lineText, kProfileRules);
    if (line.kind != IniLine::Kind::Section) return std::nullopt;
    return std::string(line.name);
}

// Key and value of a "key=value" line.
std::optional<std::pair<std::string, std::string>> EntryOf(const std::string& lineText)
{
    const IniLine line = ReadIniLine(lineText, kProfileRules);
    if (line.kind != IniLine::Kind::Entry) return std::nullopt;
    std::string_view value = line.value;
    // One pair of matching quotes around a value is taken off.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::make_pair(std::string(line.name), std::string(value));
}

Text DropLeadingControls(const Text& text)
{
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 1 || c > 32) break;
        ++i;
    }
    return text.substr(i);
}

// A section or key name as a caller asks for it. The names in the file lose
// their blanks on reading, so an asked name loses its trailing blanks too,
// on writing as on reading: "CONSIGN " finds "[CONSIGN]" and never adds a
// section of its own beside it.
Text AskedName(const Text& name)
{
    return Text(TrimBlanks(DropLeadingControls(name), kProfileRules.blanks));
}

// Only a line feed ends a line for good: the last line of a file may end in
// a carriage return alone, which no longer ends it once a line follows.
bool EndsWithLineFeed(const Line& line)
{
    return !line.ending.empty() && line.ending.back() == '\n';
}

std::mutex writeMutex;

// New files get the usual permissions (less the umask), as a file the
// program creates with the C library's functions would; a file that exists
// keeps its own.
bool ReplaceFile(const FilePath& path, const std::string& content)
{
    return ReplaceFileAtomically(path, content, 0666);
}

}  // namespace

Text ReadProfileString(const Text& section, const Text& key, const Text& defaultValue, const FilePath& path,
                       int bufferSize)
{
    const FilePath cleanPath = DropLeadingControls(path);
    const Text cleanSection = AskedName(section);
    const Text cleanKey = AskedName(key);
    if (cleanPath.empty() || cleanSection.empty() || cleanKey.empty() || bufferSize <= 0) return Text();

    auto cut = [bufferSize](Text value) {
        if (value.size() > static_cast<size_t>(bufferSize - 1))
            value.resize(static_cast<size_t>(bufferSize - 1));
        return value;
    };
    auto content = ReadWholeFile(cleanPath);
    if (!content) return cut(defaultValue);

    bool inSection = false;
    for (const Line& line : SplitLines(*content)) {
        if (auto name = SectionOf(line.text)) {
            // The first section of that name answers; a later one is not read.
            if (inSection) break;
            inSection = SameName(*name, cleanSection);
            continue;
        }
        if (!inSection) continue;
        auto entry = EntryOf(line.text);
        if (entry && SameName(entry->first, cleanKey)) return cut(entry->second);
    }
    return cut(defaultValue);
}

std::vector<Text> ReadProfileSectionNames(const FilePath& path, int bufferSize)
{
    std::vector<Text> names;
    auto content = ReadWholeFile(DropLeadingControls(path));
    if (!content) return names;
    long used = 1;  // the list's final zero
    for (const Line& line : SplitLines(*content)) {
        auto name = SectionOf(line.text);
        if (!name) continue;
        used += static_cast<long>(name->size()) + 1;
        if (used > bufferSize) break;
        names.push_back(*name);
    }
    return names;
}

bool WriteProfileString(const Text& section, const Text& key, const Text& value, const FilePath& path)
{
    const FilePath cleanPath = DropLeadingControls(path);
    const Text cleanSection = AskedName(section);
    const Text cleanKey = AskedName(key);
    if (cleanPath.empty() || cleanSection.empty() || cleanKey.empty()) return false;
    // Line breaks inside a name or value would change the file's structure.
    for (const Text* part : {&cleanSection, &cleanKey, &value})
        if (part->find_first_of("\r\n") != Text::npos) return false;

    std::lock_guard<std::mutex> guard(writeMutex);
    std::vector<Line> lines;
    std::string byteOrderMark;
    if (auto content = ReadWholeFile(cleanPath)) {
        byteOrderMark = std::string(ByteOrderMarkOf(*content));
        lines = SplitLines(*content);
    }
    const std::string entryLine = cleanKey + "=" + value;

    // Find the first section of that name and, within it, the key.
    long sectionLine = -1, keyLine = -1, lastContentLine = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto name = SectionOf(lines[i].text);
        if (name) {
            if (sectionLine >= 0) break;
            if (SameName(*name, cleanSection)) sectionLine = lastContentLine = static_cast<long>(i);
            continue;
        }
        if (sectionLine < 0) continue;
        if (!TrimBlanks(lines[i].text).empty()) lastContentLine = static_cast<long>(i);
        auto entry = EntryOf(lines[i].text);
        if (entry && SameName(entry->first, cleanKey)) {
            keyLine = static_cast<long>(i);
            break;
        }
    }

    if (keyLine >= 0) {
        lines[static_cast<size_t>(keyLine)].text = entryLine;
    } else if (sectionLine >= 0) {
        Line added{entryLine, "\r\n"};
        Line& before = lines[static_cast<size_t>(lastContentLine)];
        if (!EndsWithLineFeed(before)) before.ending = "\r\n", added.ending = "";
        lines.insert(lines.begin() + lastContentLine + 1, added);
    } else {
        if (!lines.empty() && !EndsWithLineFeed(lines.back())) lines.back().ending = "\r\n";
        lines.push_back({"[" + cleanSection + "]", "\r\n"});
        lines.push_back({entryLine, "\r\n"});
    }

    std::string content = byteOrderMark;
    for (const Line& line : lines) content += line.text + line.ending;
    return ReplaceFile(cleanPath, content);
}

bool PathExists(const FilePath& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

bool CreateFileWithContent(const FilePath& path, const ByteArray& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wbx");  // fails when it exists
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace platform
