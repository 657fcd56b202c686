#include "common/status_filter.h"

#include "common/grid_columns.h"
#include "common/status_words.h"
#include "common/texts.h"

namespace {

// The status words of entries 1 to 7.
const platform::Text* StatusWordOf(int code)
{
    static const std::array<const platform::Text*, 7> words = {
        &texts::kSigned,     &texts::kSignedByAgent, &texts::kShipped,   &texts::kTransitWarehouse,
        &texts::kDelivering, &texts::kRefused,       &texts::kInTransit,
    };
    return code >= 1 && code <= 7 ? words[static_cast<std::size_t>(code - 1)] : nullptr;
}

}  // namespace

bool IsFilterEntry(int code)
{
    return code >= 0 && code < kFilterEntryCount;
}

platform::Text FilterEntryName(int code)
{
    if (const platform::Text* word = StatusWordOf(code)) return *word;
    switch (code) {
    case kFilterAll: return texts::kFilterAll;
    case kFilterOverdue: return texts::kFilterOverdue;
    case kFilterUpdated: return texts::kFilterUpdated;
    case kFilterNotLookedUp: return texts::kFilterNotLookedUp;
    default: return platform::Text();
    }
}

platform::Text FilterEntryLabel(int code, int count)
{
    return FilterEntryName(code) + " " + platform::FromInt(count);
}

bool RowMatchesFilter(int code, const platform::GridRowSnapshot& row)
{
    if (row.row < 1) return false;
    if (const platform::Text* word = StatusWordOf(code)) return row.Cell(kStatusColumn) == *word;
    switch (code) {
    case kFilterAll: return true;
    case kFilterOverdue: return row.background == status_colours::kOverdue;
    case kFilterUpdated: return row.markedChanged;
    case kFilterNotLookedUp: return row.Cell(kStatusColumn).empty();
    default: return false;
    }
}

std::array<int, kFilterEntryCount> CountFilterMatches(const std::vector<platform::GridRowSnapshot>& rows)
{
    std::array<int, kFilterEntryCount> counts{};
    for (const platform::GridRowSnapshot& row : rows) {
        if (row.row < 1) continue;
        ++counts[kFilterAll];
        const platform::Text& word = row.Cell(kStatusColumn);
        if (word.empty()) {
            ++counts[kFilterNotLookedUp];
        } else {
            for (int code = 1; code <= 7; ++code) {
                if (word == *StatusWordOf(code)) {
                    ++counts[static_cast<std::size_t>(code)];
                    break;
                }
            }
        }
        if (row.background == status_colours::kOverdue) ++counts[kFilterOverdue];
        if (row.markedChanged) ++counts[kFilterUpdated];
    }
    return counts;
}
