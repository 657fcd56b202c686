#include "common/program_values.h"

platform::Text sellerNick;
platform::ByteArray sellerAvatar;
platform::SqliteDB* orderDb = nullptr;
platform::SqliteTable* ok1Table = nullptr;
platform::SqliteTable* ok2Table = nullptr;
platform::Lock* traceLock = nullptr;

platform::GridStore* 高级表格1 = nullptr;
platform::StatusBar* 状态条1 = nullptr;
platform::Timer* 时钟1 = nullptr;
platform::Timer* 时钟2 = nullptr;
platform::TrayIcon* 托盘图标1 = nullptr;
