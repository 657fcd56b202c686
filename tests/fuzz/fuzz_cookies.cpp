// MergeCookies and the cookie item routines over cookie strings as the
// store returns them ("name=value; name2=value2"). Input: the older and the
// newer string on two lines.
#include <set>

#include "fuzz_support.h"
#include "web/cookies.h"

using platform::Text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto parts = fuzz::PartsOf(fuzz::TextOf(data, size), '\n', 2);
    Text older = parts[0];
    Text newer = parts[1];
    const Text merged = MergeCookies(older, newer);

    FUZZ_CHECK(older == merged);
    FUZZ_CHECK(newer == platform::RemoveSpaces(parts[1]));
    FUZZ_CHECK(!platform::EndsWith(merged, "=deleted"));
    // Never more than both together (each item gains at most the "; ").
    FUZZ_CHECK(merged.size() <= 2 * (parts[0].size() + parts[1].size()) + 2);

    // The item routines over the merged items: a repeat is found at its
    // first place, and removing repeats leaves each item once.
    const std::vector<Text> items = platform::Split(merged, "; ");
    for (size_t i = 0; i < items.size() && i < 64; ++i) {
        const int index = IndexOfItem(items, items[i]);
        FUZZ_CHECK(index >= 1 && static_cast<size_t>(index) <= i + 1);
        FUZZ_CHECK(items[static_cast<size_t>(index) - 1] == items[i]);
        FUZZ_CHECK(HasCookieNamed(items, CookieName(items[i])));
        FUZZ_CHECK(CookieName(items[i]).size() <= items[i].size());
    }
    const Text unique = RemoveDuplicateItems(parts[1], ";");
    FUZZ_CHECK(unique.size() <= parts[1].size());
    const std::vector<Text> kept = platform::Split(unique, ";");
    FUZZ_CHECK(std::set<Text>(kept.begin(), kept.end()).size() == kept.size() || unique.empty());
    return 0;
}
