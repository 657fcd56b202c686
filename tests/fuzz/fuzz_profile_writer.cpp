// The profile-file writer: a series of writes to a file that starts with
// fuzzed content, each read back. Input: zero-byte separated fields, the
// file's first content, then section, key and value of each write.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "fuzz_support.h"
#include "platform/ini_lines.h"
#include "platform/profile.h"

using platform::Text;

namespace {

constexpr size_t kMostWrites = 8;

std::string FileContent(const platform::FilePath& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

Text DropLeadingControls(const Text& text)
{
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) >= 1 &&
           static_cast<unsigned char>(text[i]) <= 32)
        ++i;
    return text.substr(i);
}

bool HasClosingBracket(const Text& name)
{
    for (size_t i = 0; i < name.size(); i += platform::CharacterLength(name, i))
        if (name[i] == ']') return true;
    return false;
}

// A lead byte at the very end is no character (text converted from what
// the user types never holds one); in a section line it would take the "]"
// after it along.
bool EndsInLeadByte(const Text& text)
{
    size_t i = 0;
    while (i < text.size() && i + platform::CharacterLength(text, i) < text.size())
        i += platform::CharacterLength(text, i);
    return i < text.size() && platform::CharacterLength(text, i) == 1 &&
           platform::IsLeadByte(static_cast<unsigned char>(text[i]));
}

bool EndsInBlank(const Text& text)
{
    return !text.empty() && (text.back() == ' ' || text.back() == '\t');
}

// Writes whose names and value read back unchanged: the file's syntax gives
// no other meaning to any of their bytes (no "]" in a section name nor a lead
// byte at its end, no "=" in
// a key, no key that reads as a section or comment, no blanks that reading
// takes off, no quotes around a value that reading takes off).
bool ReadsBack(const Text& section, const Text& key, const Text& value)
{
    if (HasClosingBracket(section) || EndsInBlank(section) || EndsInLeadByte(section)) return false;
    if (key.find('=') != Text::npos || EndsInBlank(key) || key[0] == '[' || key[0] == ';') return false;
    if (!value.empty() && (value.front() == ' ' || value.front() == '\t' || EndsInBlank(value))) return false;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return false;
    return true;
}

using Model = std::map<std::pair<Text, Text>, Text>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto fields = fuzz::PartsOf(fuzz::TextOf(data, size), '\0', 1 + 3 * kMostWrites);
    const platform::FilePath path = fuzz::ScratchFolder() + "/Config.ini";
    std::filesystem::remove(path);
    if (!fields[0].empty()) {
        std::ofstream out(path, std::ios::binary);
        out << fields[0];
    }

    Model written;
    bool modelHolds = true;
    for (size_t w = 0; w < kMostWrites; ++w) {
        const Text& section = fields[1 + 3 * w];
        const Text& key = fields[2 + 3 * w];
        const Text& value = fields[3 + 3 * w];
        if (section.empty() && key.empty() && value.empty()) break;

        const Text cleanSection = DropLeadingControls(section);
        const Text cleanKey = DropLeadingControls(key);
        const bool refused = cleanSection.empty() || cleanKey.empty() ||
                             (cleanSection + cleanKey + value).find_first_of("\r\n") != Text::npos;
        const std::string before = refused ? FileContent(path) : std::string();
        const bool ok = platform::WriteProfileString(section, key, value, path);
        if (refused) {
            // A refused write leaves the file as it was.
            FUZZ_CHECK(!ok);
            FUZZ_CHECK(FileContent(path) == before);
            continue;
        }
        FUZZ_CHECK(ok);
        if (!ReadsBack(cleanSection, cleanKey, value)) {
            modelHolds = false;
            continue;
        }
        written[{platform::LowerAscii(cleanSection), platform::LowerAscii(cleanKey)}] = value;
        const Text read = platform::ReadProfileString(section, key, "\x01missing", path);
        FUZZ_CHECK(read == value);
    }

    // Every write still reads back after the later ones, and the sections
    // written are listed.
    if (modelHolds && !written.empty()) {
        const auto names = platform::ReadProfileSectionNames(path);
        for (const auto& [where, value] : written) {
            FUZZ_CHECK(platform::ReadProfileString(where.first, where.second, "\x01missing", path) == value);
            bool listed = false;
            for (const Text& name : names) listed = listed || platform::LowerAscii(name) == where.first;
            FUZZ_CHECK(listed);
        }
    }
    return 0;
}
