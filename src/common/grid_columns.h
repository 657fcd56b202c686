#pragma once
// The columns of the order grid 高级表格1, named once: what each holds, its
// title (the texts of row 0) and the width it starts with. Every routine
// that reads or writes a cell names its column here.
#include <array>

#include "common/texts.h"
#include "platform/text.h"

enum GridColumn : int {
    kOrderNumberColumn = 0,      // the order number, or "同上…" on a continuation row
    kBuyerColumn = 1,            // the buyer's account name, or "同上"
    kLogisticsNumberColumn = 2,  // the parcel's logistics number, kept out of sight
    kWaybillColumn = 3,          // carrier and waybill number
    kStatusColumn = 4,           // the status word
    kEventTimeColumn = 5,        // time of the latest trace event
    kEventTextColumn = 6,        // text of the latest trace event
};
inline constexpr int kGridColumnCount = 7;
inline constexpr int kLastGridColumn = kGridColumnCount - 1;

namespace texts {
// The titles of the columns.
DORVAN_TEXT(kOrderNumberTitle, "订单编号");
DORVAN_TEXT(kBuyerTitle, "买家名称");
DORVAN_TEXT(kLogisticsNumberTitle, "物流编号");
DORVAN_TEXT(kWaybillTitle, "快递单号");
DORVAN_TEXT(kStatusTitle, "物流状态");
DORVAN_TEXT(kLatestTimeTitle, "最新更新时间");
DORVAN_TEXT(kLatestEventTitle, "最新物流信息");
}  // namespace texts

struct GridColumnInfo {
    GridColumn column;
    const platform::Text* title;
    int width;  // in pixels; 0 keeps the column out of sight
};

// The columns in the grid's order.
inline const std::array<GridColumnInfo, kGridColumnCount> kGridColumns = {{
    {kOrderNumberColumn, &texts::kOrderNumberTitle, 140},
    {kBuyerColumn, &texts::kBuyerTitle, 150},
    {kLogisticsNumberColumn, &texts::kLogisticsNumberTitle, 0},
    {kWaybillColumn, &texts::kWaybillTitle, 190},
    {kStatusColumn, &texts::kStatusTitle, 60},
    {kEventTimeColumn, &texts::kLatestTimeTitle, 140},
    {kEventTextColumn, &texts::kLatestEventTitle, 480},
}};
