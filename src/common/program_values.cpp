#include "common/program_values.h"

platform::Text sellerNick;
platform::ByteArray sellerAvatar;
platform::SqliteDB* orderDb = nullptr;
platform::SqliteTable* ok1Table = nullptr;
platform::SqliteTable* ok2Table = nullptr;
platform::Lock* traceLock = nullptr;
std::shared_ptr<platform::ScriptObject> pageDocument;
std::shared_ptr<platform::BrowserPane> imBrowserPane;
bool signInPaneOpened = false;

platform::FormWindow* mainWindow = nullptr;
platform::Grid* 高级表格1 = nullptr;
platform::StatusBar* 状态条1 = nullptr;
platform::Timer* 时钟1 = nullptr;
platform::Timer* 时钟2 = nullptr;
platform::TrayIcon* 托盘图标1 = nullptr;
platform::BrowserPane* 超文本浏览框1 = nullptr;
platform::PictureBox* 图片框1 = nullptr;
platform::TextControl* 标签1 = nullptr;
platform::TextControl* 标签3 = nullptr;
platform::TextControl* 编辑框1 = nullptr;
platform::Control* 超级按钮3 = nullptr;
platform::DrawingBoard* 画板1 = nullptr;
platform::PopupMenu* systemMenu = nullptr;
