#pragma once
// The status filter over the order grid: eleven entries, each with a fixed
// code, that say which rows (parcels) a view of the grid shows, and how
// many rows each entry matches. It only chooses rows to show: the grid's
// store, its rows, their order and texts stay as they are.
//
//   0 全部          every row
//   1-7 a status word, in the order of the colour table: 已签收, 代签收,
//       已发货, 中转仓, 派件中, 已拒签, 运送中 (column 4 holds that word)
//   8 超2天未更新    rows red by the two-day rule
//   9 有更新        rows shown bold (the changed mark)
//  10 未查询        rows no lookup has reached (column 4 empty)
//
// Plain routines over row snapshots; any thread.
#include <array>
#include <vector>

#include "common/texts.h"
#include "platform/grid_store.h"
#include "platform/text.h"

namespace texts {
// The names of the entries that are no status word.
DORVAN_TEXT(kFilterAll, "全部");
DORVAN_TEXT(kFilterOverdue, "超2天未更新");
DORVAN_TEXT(kFilterUpdated, "有更新");
DORVAN_TEXT(kFilterNotLookedUp, "未查询");
}  // namespace texts

inline constexpr int kFilterEntryCount = 11;
inline constexpr int kFilterAll = 0;
inline constexpr int kFilterOverdue = 8;
inline constexpr int kFilterUpdated = 9;
inline constexpr int kFilterNotLookedUp = 10;

// The entry's name as its label shows it; empty for a code out of range.
platform::Text FilterEntryName(int code);
// The label: the name, one blank, the count ("派件中 3").
platform::Text FilterEntryLabel(int code, int count);
// True when the code names an entry.
bool IsFilterEntry(int code);
// Whether `row` is one that entry `code` matches.
bool RowMatchesFilter(int code, const platform::GridRowSnapshot& row);
// How many of `rows` each entry matches, by code.
std::array<int, kFilterEntryCount> CountFilterMatches(const std::vector<platform::GridRowSnapshot>& rows);
