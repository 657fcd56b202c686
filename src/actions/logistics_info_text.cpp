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

// A text of at most this many lines, from a reply of at most this many
// bytes, is short.
constexpr size_t kShortTextLines = 2000;
constexpr size_t kShortReplyBytes = 64 * 1024;

// The header line of a waybill's block.
platform::Text WaybillHeader(const platform::RegexMatch& waybill, const platform::Text& orderCell)
{
    return texts::kOrderNumberFullLabel + orderCell + " " + Group(waybill, 2) + texts::kCarrierWaybillColon +
           Group(waybill, 1) + kLineEnd;
}

// The line of one event.
platform::Text EventLine(const platform::RegexMatch& event)
{
    return Group(event, 2) + "," + Group(event, 3) + kLineEnd;
}

}  // namespace

platform::Text LogisticsInfoText(const platform::Text& replyText, const platform::Text& orderCell)
{
    const std::vector<platform::RegexMatch> waybills = platform::AllMatches(patterns::kWaybill, replyText);
    // Every block lists all events of the reply; they are the same for each.
    platform::Text eventLines;
    if (!waybills.empty()) {
        for (const platform::RegexMatch& event : platform::AllMatches(patterns::kEvent, replyText)) {
            eventLines += EventLine(event);
        }
    }
    platform::Text text;
    for (const platform::RegexMatch& waybill : waybills) {
        if (text.size() > kLargestText) break;
        text += WaybillHeader(waybill, orderCell);
        text += eventLines;
        text += kLineEnd;
    }
    text += texts::kAllTraceShownSentence;
    return text;
}

bool LogisticsInfoTextIsShort(const platform::Text& replyText)
{
    if (replyText.size() > kShortReplyBytes) return false;
    const size_t waybills = platform::AllMatches(patterns::kWaybill, replyText).size();
    if (waybills == 0) return true;
    const size_t events = platform::AllMatches(patterns::kEvent, replyText).size();
    // Each block: its header, its event lines and an empty line.
    return waybills <= kShortTextLines && events <= kShortTextLines &&
           waybills * (events + 2) <= kShortTextLines;
}

platform::Text LogisticsInfoTextBeginning(const platform::Text& replyText, const platform::Text& orderCell,
                                          size_t eventLines)
{
    const std::vector<platform::RegexMatch> first = platform::FirstMatches(patterns::kWaybill, replyText, 1);
    if (first.empty()) return platform::Text();
    platform::Text text = WaybillHeader(first.front(), orderCell);
    for (const platform::RegexMatch& event :
         platform::FirstMatches(patterns::kEvent, replyText, eventLines)) {
        text += EventLine(event);
    }
    return text;
}
