#include "platform/regex.h"

#include <boost/regex.hpp>

#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace platform {
namespace {

struct CompiledPattern {
    std::optional<boost::regex> regex;
    // The literal pieces in order, when the pattern is nothing but literal
    // pieces and lazy gaps ".*?" / "(.*?)"; empty otherwise.
    std::vector<std::string> pieces;
    bool piecesOnly = false;
};

// Splits a pattern of the form  lit (.*?) lit .*? lit …  into its literal
// pieces, with escapes such as \" or \} resolved. Any other construct makes
// the pattern general, and the pieces are not used.
bool SplitIntoLiteralPieces(std::string_view pattern, std::vector<std::string>& pieces)
{
    static constexpr std::string_view kGap = ".*?";
    static constexpr std::string_view kGroupGap = "(.*?)";
    static constexpr std::string_view kSpecial = ".[]{}()*+?|^$";
    std::string current;
    size_t i = 0;
    while (i < pattern.size()) {
        std::string_view rest = pattern.substr(i);
        if (rest.substr(0, kGroupGap.size()) == kGroupGap || rest.substr(0, kGap.size()) == kGap) {
            if (!current.empty()) pieces.push_back(std::move(current));
            current.clear();
            i += rest[0] == '(' ? kGroupGap.size() : kGap.size();
            continue;
        }
        char c = pattern[i];
        if (c == '\\') {
            if (i + 1 >= pattern.size()) return false;
            char escaped = pattern[i + 1];
            bool isLetterOrDigit = (escaped >= 'a' && escaped <= 'z') || (escaped >= 'A' && escaped <= 'Z') ||
                                   (escaped >= '0' && escaped <= '9');
            if (isLetterOrDigit) return false;  // \d, \w, back-references…
            current.push_back(escaped);
            i += 2;
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x80 && kSpecial.find(c) != std::string_view::npos) return false;
        current.push_back(c);
        ++i;
    }
    if (!current.empty()) pieces.push_back(std::move(current));
    return true;
}

std::shared_ptr<const CompiledPattern> Compile(const Text& pattern)
{
    static std::mutex cacheMutex;
    static std::map<Text, std::shared_ptr<const CompiledPattern>> cache;
    std::lock_guard<std::mutex> guard(cacheMutex);
    auto found = cache.find(pattern);
    if (found != cache.end()) return found->second;

    auto compiled = std::make_shared<CompiledPattern>();
    try {
        compiled->regex.emplace(pattern, boost::regex::perl | boost::regex::mod_s);
    } catch (...) {
        compiled->regex.reset();
    }
    compiled->piecesOnly = SplitIntoLiteralPieces(pattern, compiled->pieces);
    cache.emplace(pattern, compiled);
    return compiled;
}

// Do the pieces occur in order, without overlapping, from `from` on?
bool PiecesOccurInOrder(const std::vector<std::string>& pieces, std::string_view text, size_t from)
{
    size_t position = from;
    for (const auto& piece : pieces) {
        size_t found = text.find(piece, position);
        if (found == std::string_view::npos) return false;
        position = found + piece.size();
    }
    return true;
}

}  // namespace

std::vector<RegexMatch> AllMatches(const Text& pattern, const Text& text)
{
    return FirstMatches(pattern, text, std::numeric_limits<size_t>::max());
}

std::vector<RegexMatch> FirstMatches(const Text& pattern, const Text& text, size_t most)
{
    std::vector<RegexMatch> matches;
    if (most == 0) return matches;
    auto compiled = Compile(pattern);
    if (!compiled->regex) return matches;
    try {
        auto begin = text.begin();
        const auto end = text.end();
        while (begin <= end) {
            size_t offset = static_cast<size_t>(begin - text.begin());
            if (compiled->piecesOnly && !PiecesOccurInOrder(compiled->pieces, text, offset)) break;
            boost::smatch match;
            auto flags = boost::match_default;
            if (begin != text.begin()) flags |= boost::match_prev_avail;
            if (!boost::regex_search(begin, end, match, *compiled->regex, flags)) break;
            RegexMatch groups;
            groups.reserve(match.size());
            for (size_t g = 0; g < match.size(); ++g)
                groups.push_back(match[g].matched ? match[g].str() : Text());
            matches.push_back(std::move(groups));
            if (matches.size() >= most) break;
            // Next search starts after this match; an empty match steps on.
            auto next = match[0].second;
            if (next == match[0].first) {
                if (next == end) break;
                ++next;
            }
            begin = next;
        }
    } catch (...) {
        // A search that gives up (complexity limit, memory) counts as no
        // further match; what was found so far stands.
    }
    return matches;
}

}  // namespace platform
