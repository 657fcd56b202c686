#pragma once
// The program-wide values, and the controls of the main window that the
// window-less routines use, each under its form name. Declared here, defined
// in program_values.cpp, each written only by its owner:
// - orderDb, ok1Table, ok2Table: made by StartUp, freed by ShutDown;
// - sellerNick, sellerAvatar: set by the start of work, freed by ShutDown;
// - pageDocument: taken by the login page driver, freed by ShutDown;
// - imBrowserPane: made by the buyer notification, freed by ShutDown;
// - signInPaneOpened: written by the sign-in again (signin/sign_in_again.h);
// - traceLock: made before the first trace lookup, kept to the end;
// - the controls: published and withdrawn by the main window
//   (shell/ui/main_window_controls.cpp). Until it is built they are null.
#include <memory>

#include "platform/browser_pane.h"
#include "platform/controls.h"
#include "platform/grid.h"
#include "platform/sqlite_db.h"
#include "platform/text.h"
#include "platform/threads.h"
#include "platform/window_controls.h"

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
// The document of 超文本浏览框1 taken last by the login page driver.
extern std::shared_ptr<platform::ScriptObject> pageDocument;
// The copy of 超文本浏览框1 made for the IM contact address; empty until then.
extern std::shared_ptr<platform::BrowserPane> imBrowserPane;

// True while the browser pane is open for a new sign-in after the seller's
// sign-in expired: from the seller bringing it back until the check of the
// new sign-in decides or the seller closes the pane.
extern bool signInPaneOpened;

// The controls of MainWindow.
extern platform::FormWindow* mainWindow;  // the window: caption and icon
extern platform::Grid* 高级表格1;         // the order grid
extern platform::StatusBar* 状态条1;      // part 1 carries every status message
extern platform::Timer* 时钟1;            // the order refresh timer
extern platform::Timer* 时钟2;            // one-shot timer of the grid's context menu
extern platform::TrayIcon* 托盘图标1;
extern platform::BrowserPane* 超文本浏览框1;  // the browser pane the seller signs in with
extern platform::PictureBox* 图片框1;         // the seller's avatar in the title bar
extern platform::TextControl* 标签1;          // the seller's account name
extern platform::TextControl* 标签3;          // "订单号", the order search's label
extern platform::TextControl* 编辑框1;        // the order number to look for
extern platform::Control* 超级按钮3;          // "查找订单"
extern platform::DrawingBoard* 画板1;         // canvas of the window icon
extern platform::PopupMenu* systemMenu;       // the popup menu "系统", the grid's context menu
