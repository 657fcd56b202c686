// The sold-orders list replies: the paging figures (PageCountOfReply,
// IsFailedListPage) and the orders of a page (buyer and order number).
// Input: a reply.
#include "common/patterns.h"
#include "fuzz_support.h"
#include "platform/regex.h"
#include "tracking/sold_orders_query.h"

using platform::Text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Text reply = fuzz::TextOf(data, size);

    const int pages = PageCountOfReply(reply);
    FUZZ_CHECK(pages >= -1 && pages <= maxOrderPages);
    const bool failed = IsFailedListPage(reply);
    // A page count is only read from a page that carries the list.
    if (pages >= 0) FUZZ_CHECK(!failed);
    if (reply.empty()) FUZZ_CHECK(failed);

    const auto paging = platform::AllMatches(patterns::kPaging, reply);
    FUZZ_CHECK(paging.empty() == failed || reply.empty());
    for (const auto& match : paging) {
        FUZZ_CHECK(match.size() == 3);
        for (const Text& group : match) FUZZ_CHECK(fuzz::IsPieceOf(group, reply));
    }
    size_t total = 0;
    for (const auto& match : platform::AllMatches(patterns::kBuyer, reply)) {
        FUZZ_CHECK(match.size() == 3);
        FUZZ_CHECK(fuzz::IsPieceOf(match[1], match[0]) && fuzz::IsPieceOf(match[2], match[0]));
        total += match[0].size();
    }
    // Matches do not overlap.
    FUZZ_CHECK(total <= reply.size());
    return 0;
}
