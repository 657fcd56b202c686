#pragma once
// The tray icon's tip while a seller is signed in: the seller's name, and
// the number of grid rows with the changed mark (grid_store.h) while there
// are any, as "sellerNick（3 条更新）".
#include "platform/text.h"

// The tip for `seller` with `changedRows` marked rows.
platform::Text TrayTipOfSeller(const platform::Text& seller, int changedRows);

// Sets the tip of 托盘图标1 for sellerNick and the marks of 高级表格1 now,
// and keeps it so: from now on every change of the number of marked rows,
// on whatever thread, brings the tip up to date on the user-interface
// thread. Runs on the user-interface thread, once a seller is signed in;
// before that (sellerNick empty) it leaves the tip alone.
void ShowChangedRowsInTrayTip();
