#pragma once
// Regular expressions as the program uses them: Perl syntax, case-sensitive,
// "." also matching line breaks, all non-overlapping matches collected from
// left to right. A search never throws and never runs away: a pattern made
// of literal pieces joined by lazy "anything" gaps (every pattern of the
// program) only searches on while its pieces still occur, in order, in the
// rest of the text, which is exactly when a further match exists.
#include <vector>

#include "platform/text.h"

namespace platform {

// One match: element 0 is the whole match, then the numbered groups.
using RegexMatch = std::vector<Text>;

std::vector<RegexMatch> AllMatches(const Text& pattern, const Text& text);
// The first `most` of those matches (fewer when the text holds fewer): the
// search stops there, however long the rest of the text.
std::vector<RegexMatch> FirstMatches(const Text& pattern, const Text& text, size_t most);

}  // namespace platform
