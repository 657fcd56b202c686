#include "actions/logistics_info_text.h"

#include "actions/actions_texts.h"
#include "common/patterns.h"
#include "platform/regex.h"

namespace {

constexpr char kLineEnd[] = "\r\n";

// Every block repeats all events of the reply, so a reply made of thousands
// of waybills and thousands of events would multiply into gigabytes. Blocks
// stop being added once the text has grown beyond this size; real replies
// stay far below it.
constexpr size_t kLargestText = 8 * 1024 * 1024;

// Group `index` of a match, or empty text when the match has fewer groups.
const platform::Text& Group(const platform::RegexMatch& match, size_t index)
{
    static const platform::Text kEmpty;
    return index < match.size() ? match[index] : kEmpty;
}

}  // namespace

platform::Text LogisticsInfoText(const platform::Text& replyText, const platform::Text& orderCell)
{
    const std::vector<platform::RegexMatch> waybills = platform::AllMatches(patterns::kWaybill, replyText);
    // Every block lists all events of the reply; they are the same for each.
    platform::Text eventLines;
    if (!waybills.empty()) {
        for (const platform::RegexMatch& event : platform::AllMatches(patterns::kEvent, replyText)) {
            eventLines += Group(event, 2) + "," + Group(event, 3) + kLineEnd;
        }
    }
    platform::Text text;
    for (const platform::RegexMatch& waybill : waybills) {
        if (text.size() > kLargestText) break;
        text += texts::kOrderNumberFullLabel + orderCell + " " + Group(waybill, 2) +
                texts::kCarrierWaybillColon + Group(waybill, 1) + kLineEnd;
        text += eventLines;
        text += kLineEnd;
    }
    text += texts::kAllTraceShownSentence;
    return text;
}
