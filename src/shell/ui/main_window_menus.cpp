// The main window's popup menus and the commands of their items.
#include <QMenu>

#include <functional>
#include <utility>

#include "actions/buyer_notification.h"
#include "actions/grid_commands.h"
#include "actions/ui/logistics_info_window.h"
#include "common/show_main_window.h"
#include "dictionary/ui/code_maintenance_window.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_text.h"
#include "shell/shell_texts.h"
#include "shell/ui/main_window.h"
#include "shell/window_chrome.h"

namespace {

using platform::qt::QStringFromGbk;

// An item's caption and its command; a null caption stands for a separator.
using MenuItem = std::pair<const platform::Text*, void (*)()>;

// A popup menu named and titled `title`.
platform::qt::QtPopupMenu* MakeMenu(QWidget* parent, const platform::Text& title,
                                    std::initializer_list<MenuItem> items)
{
    auto* menu = new platform::qt::QtPopupMenu(QStringFromGbk(title), parent);
    menu->setObjectName(QStringFromGbk(title));
    for (const auto& [caption, command] : items) {
        if (caption == nullptr) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QStringFromGbk(*caption));
        if (command != nullptr) QObject::connect(action, &QAction::triggered, menu, [command] { command(); });
    }
    return menu;
}

constexpr MenuItem kSeparator{nullptr, nullptr};

}  // namespace

void MainWindow::BuildMenus()
{
    systemMenu_ = MakeMenu(this, texts::kSystemMenu,
                           {{&texts::kSendLogisticsInfo, &SendLogisticsInfoToBuyer},
                            kSeparator,
                            {&texts::kCopyOrderNumber, &CopyOrderNumber},
                            kSeparator,
                            {&texts::kCopyBuyerName, &CopyBuyerName},
                            kSeparator,
                            {&texts::kShowParcelInfo, &ShowLogisticsInfo}});
    trayMenu_ = MakeMenu(this, texts::kTrayMenu,
                         {{&texts::kShowWindow, &ShowMainWindow},
                          kSeparator,
                          {&texts::kMaintainCodes, &OpenCodeMaintenance},
                          kSeparator,
                          {&texts::kExitProgram, &ConfirmExit}});
}
