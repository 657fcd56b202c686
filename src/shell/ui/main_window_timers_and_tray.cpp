// The main window's timers and its tray icon.
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_tray_icon.h"
#include "shell/ui/main_window.h"

void MainWindow::BuildTimersAndTray()
{
    时钟1_ = std::make_unique<platform::qt::QtTimer>(this);
    时钟1_->Object()->setObjectName(QStringLiteral("时钟1"));
    时钟1_->SetInterval(0);
    时钟2_ = std::make_unique<platform::qt::QtTimer>(this);
    时钟2_->Object()->setObjectName(QStringLiteral("时钟2"));
    时钟2_->SetInterval(0);

    托盘图标1_ = std::make_unique<platform::qt::QtTrayIcon>(this);
    托盘图标1_->Object()->setObjectName(QStringLiteral("托盘图标1"));
    托盘图标1_->SetIcon(windowIcon());
    托盘图标1_->SetTip("Dorvan");
    托盘图标1_->Show();
}
