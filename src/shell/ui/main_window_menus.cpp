// The main window's popup menus, timers and tray icon.
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "platform/qt/qt_text.h"
#include "platform/qt/timer.h"
#include "platform/qt/tray_icon.h"
#include "shell/shell_texts.h"
#include "shell/ui/form_pictures.h"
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
    trayMenu_ = MakeMenu(this, texts::kTrayMenu,
                         {&texts::kShowWindow, nullptr, &texts::kMaintainCodes, nullptr,
                          &texts::kExitProgram});
}

void MainWindow::BuildTimersAndTray()
{
    时钟1_ = std::make_unique<platform::qt::Timer>(this);
    时钟1_->Object()->setObjectName(QStringLiteral("时钟1"));
    时钟1_->SetInterval(0);
    时钟2_ = std::make_unique<platform::qt::Timer>(this);
    时钟2_->Object()->setObjectName(QStringLiteral("时钟2"));
    时钟2_->SetInterval(0);

    托盘图标1_ = std::make_unique<platform::qt::TrayIcon>(this);
    托盘图标1_->Object()->setObjectName(QStringLiteral("托盘图标1"));
    托盘图标1_->SetIcon(windowIcon());
    托盘图标1_->SetTip("Dorvan");
    托盘图标1_->Show();
}
