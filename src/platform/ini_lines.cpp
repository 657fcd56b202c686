#include "platform/ini_lines.h"

#include "platform/text.h"

namespace platform {

std::vector<IniLineText> SplitIniLines(std::string_view content)
{
    std::vector<IniLineText> lines;
    while (!content.empty()) {
        const size_t newline = content.find('\n');
        IniLineText line;
        if (newline == std::string_view::npos) {
            line.text = content;
            content = content.substr(content.size());
        } else {
            line.text = content.substr(0, newline);
            line.ending = content.substr(newline, 1);
            content.remove_prefix(newline + 1);
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            // The ending views the bytes right after the text, so it can take
            // the carriage return along.
            line.ending = std::string_view(line.text.data() + line.text.size() - 1, line.ending.size() + 1);
            line.text.remove_suffix(1);
        }
        lines.push_back(line);
    }
    return lines;
}

std::string_view ByteOrderMarkOf(std::string_view content)
{
    return content.substr(0, content.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark
                                 ? kUtf8ByteOrderMark.size()
                                 : 0);
}

namespace {

// Byte position of the first "]" character of `text` (a trail byte 5D is no
// such character), or npos.
size_t FirstClosingBracket(std::string_view text)
{
    for (size_t i = 0; i < text.size(); i += CharacterLength(text, i)) {
        if (text[i] == ']') return i;
    }
    return std::string_view::npos;
}

}  // namespace

IniLine ReadIniLine(std::string_view text, const IniRules& rules)
{
    IniLine line;
    const std::string_view trimmed = TrimBlanks(text, rules.blanks);
    if (trimmed.empty()) return line;
    if (trimmed.front() == '[') {
        std::string_view name = trimmed.substr(1);
        if (rules.sectionFillsLine) {
            if (trimmed.size() < 2 || trimmed.back() != ']') return line;
            name.remove_suffix(1);
        } else if (const size_t close = FirstClosingBracket(name); close != std::string_view::npos) {
            name = name.substr(0, close);
        }
        line.kind = IniLine::Kind::Section;
        line.name = TrimBlanks(name, rules.blanks);
        return line;
    }
    if (rules.commentMarks.find(trimmed.front()) != std::string_view::npos) return line;
    const size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return line;
    line.kind = IniLine::Kind::Entry;
    line.name = TrimBlanks(trimmed.substr(0, equals), rules.blanks);
    line.value = TrimBlanks(trimmed.substr(equals + 1), rules.blanks);
    return line;
}

}  // namespace platform
