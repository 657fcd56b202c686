#include "program_files_check.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/status_dictionary.h"
#include "platform/profile.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The lines of `text` split at `separator`; a last line without one is kept.
std::vector<std::string> SplitAt(const std::string& text, const std::string& separator)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    return lines;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool WellFormedIniLine(const std::string& line)
{
    const std::string text = Trimmed(line);
    if (text.empty() || text[0] == ';') return true;
    if (text[0] == '[') return text.find(']') != std::string::npos && text.find(']') > 1;
    const size_t equals = text.find('=');
    return equals != std::string::npos && !Trimmed(text.substr(0, equals)).empty();
}

bool AllDigits(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string ConfigIniProblems(const fs::path& file)
{
    if (!fs::exists(file)) return std::string();
    const std::string content = ReadBytes(file);
    std::string problems;
    int lineNumber = 0;
    for (const std::string& line : SplitAt(content, "\r\n")) {
        ++lineNumber;
        if (!WellFormedIniLine(line))
            problems += "line " + std::to_string(lineNumber) + " is no INI line: \"" + line + "\"\n";
    }
    const std::vector<platform::Text> sections = platform::ReadProfileSectionNames(file.string());
    for (const platform::Text& section : sections) {
        if (platform::ReadProfileString(section, "name", "", file.string()).empty())
            problems += "section [" + section + "] has no readable name\n";
    }
    if (content != DefaultStatusDictionaryText()) {
        problems += "content differs from the seeded dictionary (" + std::to_string(content.size()) +
                    " bytes, " + std::to_string(sections.size()) + " sections)\n";
    }
    return problems;
}

std::string CookieFileProblems(const fs::path& file)
{
    if (!fs::exists(file)) return std::string();
    const std::string content = ReadBytes(file);
    std::string problems;
    if (content.empty()) problems += "the file is empty\n";
    if (!content.empty() && content.back() != '\n') problems += "the last line has no line end\n";
    int lineNumber = 0;
    for (std::string line : SplitAt(content, "\n")) {
        ++lineNumber;
        const std::string httpOnly = "#HttpOnly_";
        if (line.rfind(httpOnly, 0) == 0) {
            line.erase(0, httpOnly.size());
        } else if (!line.empty() && line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields = SplitAt(line, "\t");
        if (!line.empty() && line.back() == '\t') fields.push_back(std::string());
        if (fields.size() != 7 || fields[0].empty() || !AllDigits(fields[4]) || fields[5].empty())
            problems += "line " + std::to_string(lineNumber) + " is no cookie line: \"" + line + "\"\n";
    }
    return problems;
}

std::set<std::string> LiveMarketplaceCookies(const fs::path& file)
{
    std::set<std::string> names;
    const long long now = static_cast<long long>(std::time(nullptr));
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::string httpOnly = "#HttpOnly_";
        if (line.rfind(httpOnly, 0) == 0) line.erase(0, httpOnly.size());
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        if (fields.size() < 7) continue;
        std::string domain = fields[0];
        if (!domain.empty() && domain[0] == '.') domain.erase(0, 1);
        const std::string marketplace = "market.localhost";
        const bool ofMarketplace =
            domain == marketplace ||
            (domain.size() > marketplace.size() && domain.compare(domain.size() - marketplace.size() - 1,
                                                                  std::string::npos, "." + marketplace) == 0);
        const long long expires = std::atoll(fields[4].c_str());
        if (ofMarketplace && (expires == 0 || expires > now)) names.insert(fields[5]);
    }
    return names;
}

}  // namespace e2e
