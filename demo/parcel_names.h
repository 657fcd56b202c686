#pragma once
// How a control command names a parcel. Whoever drives the demo sees a
// parcel in the program's grid, whose column 快递单号 shows the carrier's
// name followed by the waybill number ("圆通速递YT…"); the market keys its
// parcels by the logistics number ("LP00…"), which the grid never shows.
// Any of the three names the parcel.
#include <string>

#include "market_types.h"

namespace market {

// The logistics number of the parcel `name` names: its logistics number,
// its waybill number, or its carrier's name and waybill number run together
// as the grid shows them. `name` is the command's argument as typed or
// pasted (UTF-8; code page 936 bytes are taken too); blanks at either end
// do not count. A logistics number wins over a waybill number, and the
// newest order's parcel over an older one's. Empty when no parcel is named
// so.
Text LogisticsNumberNamed(const DataSet& data, const std::string& name);

}  // namespace market
