// The main window's popup menus.
#include <QMenu>

#include "platform/qt/qt_text.h"
#include "shell/shell_texts.h"
#include "shell/ui/main_window.h"

namespace {

using platform::qt::QStringFromGbk;

// A popup menu named and titled `title`; a null item stands for a separator.
QMenu* MakeMenu(QWidget* parent, const platform::Text& title,
                std::initializer_list<const platform::Text*> items)
{
    auto* menu = new QMenu(QStringFromGbk(title), parent);
    menu->setObjectName(QStringFromGbk(title));
    for (const platform::Text* item : items) {
        if (item == nullptr) {
            menu->addSeparator();
        } else {
            menu->addAction(QStringFromGbk(*item));
        }
    }
    return menu;
}

}  // namespace

void MainWindow::BuildMenus()
{
    systemMenu_ = MakeMenu(this, texts::kSystemMenu,
                           {&texts::kSendLogisticsInfo, nullptr, &texts::kCopyOrderNumber, nullptr,
                            &texts::kCopyBuyerName, nullptr, &texts::kShowParcelInfo});
    trayMenu_ =
        MakeMenu(this, texts::kTrayMenu,
                 {&texts::kShowWindow, nullptr, &texts::kMaintainCodes, nullptr, &texts::kExitProgram});
}
