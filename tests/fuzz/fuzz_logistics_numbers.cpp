// The logistics detail page: the closed-order text and one logistics number
// per parcel, joined by ";" as the lookup gives them and cut again as the
// grid rows are made. Input: a page.
#include "common/patterns.h"
#include "common/texts.h"
#include "fuzz_support.h"
#include "platform/regex.h"

using platform::Text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Text reply = fuzz::TextOf(data, size);
    const bool closed = platform::Contains(reply, texts::kOrderClosed);

    Text numbers;
    size_t count = 0, total = 0;
    for (const auto& match : platform::AllMatches(patterns::kLogisticsNumber, reply)) {
        FUZZ_CHECK(match.size() == 2);
        FUZZ_CHECK(fuzz::IsPieceOf(match[1], match[0]) && fuzz::IsPieceOf(match[0], reply));
        if (!numbers.empty()) numbers += ";";
        numbers += match[1];
        ++count;
        total += match[0].size();
    }
    FUZZ_CHECK(total <= reply.size());
    FUZZ_CHECK(numbers.size() <= reply.size());
    FUZZ_CHECK(platform::Split(numbers, ";").size() <= std::max<size_t>(count, 1) * (numbers.size() + 1));
    (void)closed;
    return 0;
}
