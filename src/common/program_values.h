#pragma once
// The program-wide values, and the controls of the main window that the
// window-less routines use. The controls are set when the main window is
// built; until then they are null.
#include <memory>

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

// The browser pane, its copy and its document (platform/browser_pane.h),
// and the window controls of platform/window_controls.h.
namespace platform {
class BrowserPane;
class ScriptObject;
class Control;
class TextControl;
class PictureBox;
class DrawingBoardControl;
class FormWindow;
}  // namespace platform

// The browser pane the seller signs in with.
extern platform::BrowserPane* 超文本浏览框1;
// The copy of 超文本浏览框1 made for the IM contact address; empty until then.
extern std::shared_ptr<platform::BrowserPane> imBrowserPane;
// The document of 超文本浏览框1 taken last by the login page driver.
extern std::shared_ptr<platform::ScriptObject> pageDocument;

// MainWindow itself (caption and icon), and the controls that the start of
// work dresses and shows.
extern platform::FormWindow* MainWindowControl;
extern platform::Control* 高级表格1View;        // visibility of the order grid's view
extern platform::PictureBox* 图片框1;           // the seller's avatar in the title bar
extern platform::TextControl* 标签1;            // the seller's account name
extern platform::TextControl* 标签3;            // "订单号", the order search's label
extern platform::TextControl* 编辑框1;          // the order number to look for
extern platform::Control* 超级按钮3;            // "查找订单"
extern platform::DrawingBoardControl* 画板1;    // canvas of the window icon
