#pragma once
// The order a grid row belongs to: a continuation row ("同上" in column 1)
// carries no order of its own and takes the one of the main row above it.
// Reads the order grid 高级表格1; runs on the user-interface thread, as every
// command that asks for it does.
#include "platform/text.h"

struct OrderOfRow {
    platform::Text orderNumber;
    platform::Text buyer;
};

// The order number and buyer of the order that grid row `row` belongs to:
// read from the row itself, or, on a continuation row ("同上" in column 1),
// from the nearest row above whose column 1 is not "同上", never above row 1.
// Empty texts while there is no grid.
OrderOfRow ResolveOrderOfRow(int row);
