#pragma once
// The program-wide values, and the controls of the main window that the
// window-less routines use. The controls are set when the main window is
// built; until then they are null.
#include "platform/controls.h"
#include "platform/grid_store.h"
#include "platform/sqlite_db.h"
#include "platform/text.h"
#include "platform/threads.h"

// The signed-in seller's account name; empty means nobody has signed in yet.
extern platform::Text sellerNick;
// The seller's avatar picture as downloaded.
extern platform::ByteArray sellerAvatar;
// The per-seller database and its record sets on tables OK1 and OK2.
extern platform::SqliteDB* orderDb;
extern platform::SqliteTable* ok1Table;
extern platform::SqliteTable* ok2Table;
// Held by every trace lookup for its whole run; created before the first one.
extern platform::Lock* traceLock;

// Controls of MainWindow.
extern platform::GridStore* 高级表格1;   // the order grid
extern platform::StatusBar* 状态条1;     // part 1 carries every status message
extern platform::Timer* 时钟1;           // the order refresh timer
extern platform::Timer* 时钟2;           // one-shot timer of the grid's context menu
extern platform::TrayIcon* 托盘图标1;
