#pragma once
// The row of the latest update notice, remembered by its identity so that a
// click on the notice's balloon (or on the desktop notification shown in its
// place) finds the row wherever it is by then.
//
// User-interface thread only (the update notice and the balloon's click run
// there).
#include "platform/grid_store.h"

// Remembers `rowId` as the row of the latest update notice.
void RememberAlertedRow(platform::RowId rowId);
// Shows the main window again, as a click on the tray icon does, and makes
// the buyer cell of the latest update notice's row the grid's current cell.
// Without a notice so far, or when that row was deleted since, the window
// is only shown.
void ShowAlertedRow();
