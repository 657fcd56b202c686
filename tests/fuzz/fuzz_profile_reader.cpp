// The profile-file reader over a whole Config.ini (the status dictionary in
// the program directory): the line cutting, the kinds of lines, the section
// names and the values the lookups read. Input: the file's bytes.
#include <fstream>

#include "common/status_dictionary.h"
#include "common/texts.h"
#include "fuzz_support.h"
#include "platform/ini_lines.h"
#include "platform/profile.h"
#include "platform/program_dir.h"

using platform::Text;

namespace {

constexpr platform::IniRules kProfileRules{" \t", ";", false};

// The views of a read line point into the line.
bool Within(std::string_view part, std::string_view whole)
{
    return part.empty() ||
           (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void CheckLines(std::string_view content)
{
    std::string joined;
    for (const platform::IniLineText& line : platform::SplitIniLines(content)) {
        joined.append(line.text).append(line.ending);
        FUZZ_CHECK(line.text.find('\n') == std::string_view::npos);
        const platform::IniLine read = platform::ReadIniLine(line.text, kProfileRules);
        FUZZ_CHECK(Within(read.name, line.text) && Within(read.value, line.text));
        const platform::IniLine strict = platform::ReadIniLine(line.text, {" \t", ";#", true});
        FUZZ_CHECK(Within(strict.name, line.text) && Within(strict.value, line.text));
    }
    // Cutting into lines loses no byte.
    FUZZ_CHECK(joined == content);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetProgramDirectory(fuzz::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Text content = fuzz::TextOf(data, size);
    CheckLines(content);
    CheckLines(content.substr(platform::ByteOrderMarkOf(content).size()));

    const platform::FilePath path = StatusDictionaryPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    const auto names = platform::ReadProfileSectionNames(path);
    FUZZ_CHECK(names.size() <= content.size());
    for (const Text& name : names) FUZZ_CHECK(fuzz::IsPieceOf(name, content));

    // Every code of the file and its word, as the code maintenance window
    // lists them; a word found is a piece of the file.
    const auto codes = ListStatusCodes();
    FUZZ_CHECK(codes.size() == names.size());
    for (size_t i = 0; i < codes.size() && i < 4; ++i) {
        FUZZ_CHECK(codes[i].first == names[i]);
        FUZZ_CHECK(fuzz::IsPieceOf(codes[i].second, content));
        FUZZ_CHECK(codes[i].second.size() < static_cast<size_t>(platform::kProfileValueBufferSize));
        // The lookup of a code reads the same word (names that begin with a
        // control character are read without it, so they may find another).
        const Text word = LookUpStatusWord(codes[i].first);
        FUZZ_CHECK(word == texts::kInTransit || fuzz::IsPieceOf(word, content));
        const bool plainName = !names[i].empty() && static_cast<unsigned char>(names[i][0]) > 32;
        if (plainName && !codes[i].second.empty()) FUZZ_CHECK(word == codes[i].second);
    }
    // A small buffer cuts the value.
    if (!names.empty())
        FUZZ_CHECK(platform::ReadProfileString(names[0], "name", "default", path, 4).size() <= 3);
    return 0;
}
