// Trace replies: the waybill and the events as the trace lookup reads them
// (latest event's status word from the dictionary, event time), the lines of
// the code maintenance window (TraceCodeLinesOfReply) and the logistics
// detail text (LogisticsInfoText). Input: a reply.
#include "actions/actions_texts.h"
#include "actions/logistics_info_text.h"
#include "common/patterns.h"
#include "common/status_dictionary.h"
#include "common/texts.h"
#include "dictionary/trace_code_lines.h"
#include "fuzz_support.h"
#include "platform/program_dir.h"
#include "platform/regex.h"
#include "tracking/trace_age.h"

using platform::Text;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetProgramDirectory(fuzz::ScratchFolder());
    SeedStatusDictionary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Text reply = fuzz::TextOf(data, size);

    const auto waybills = platform::AllMatches(patterns::kWaybill, reply);
    const auto events = platform::AllMatches(patterns::kEvent, reply);
    for (const auto& match : waybills) FUZZ_CHECK(match.size() == 3 && fuzz::IsPieceOf(match[0], reply));
    for (const auto& match : events) FUZZ_CHECK(match.size() == 4 && fuzz::IsPieceOf(match[0], reply));

    if (!events.empty()) {
        // The latest event as the lookup shows it: a word of the dictionary
        // (or the in-transit word), and its time read without fault.
        const Text word = LookUpStatusWord(events.back()[1]);
        // Empty only for a code that is empty once its leading blanks and
        // control characters are dropped, as the profile reader drops them.
        const Text& code = events.back()[1];
        bool blankCode = true;
        for (unsigned char c : code) blankCode = blankCode && c >= 1 && c <= 32;
        FUZZ_CHECK(word.empty() == blankCode);
        if (!word.empty() && word != texts::kInTransit)
            FUZZ_CHECK(fuzz::IsPieceOf("=" + word, DefaultStatusDictionaryText()));
        (void)IsOverTwoDaysOld(events.back()[2], 1765000000);
    }

    const auto lines = TraceCodeLinesOfReply(reply);
    FUZZ_CHECK(lines.has_value() == !waybills.empty());
    if (lines) FUZZ_CHECK(lines->size() <= reply.size() + 16 * events.size());

    // The detail text stays bounded whatever the reply: several megabytes
    // at most, plus one block.
    const Text info = LogisticsInfoText(reply, "3270068935053589901");
    FUZZ_CHECK(info.size() <= 8 * 1024 * 1024 + 8 * reply.size() + 256);
    FUZZ_CHECK(platform::EndsWith(info, texts::kAllTraceShownSentence));
    return 0;
}
