#pragma once
// The row of an update notice, found by its identity wherever it is by the
// time the seller clicks the notice's balloon (or the desktop notification
// shown in its place).
//
// User-interface thread only (the balloon's click runs there).
#include "platform/grid_store.h"

// Shows the main window again, as a click on the tray icon does, and makes
// the buyer cell of the row `rowId` the grid's current cell, showing every
// row again first when the view's filter hides it. When that row was
// deleted since, the window is only shown.
void ShowRowOfNotice(platform::RowId rowId);
