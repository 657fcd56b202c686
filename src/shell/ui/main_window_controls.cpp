#include "shell/ui/main_window_controls.h"

#include <QShortcut>

#include "actions/grid_commands.h"
#include "common/program_values.h"
#include "platform/qt/dialog_owner.h"
#include "platform/qt/qt_browser_pane.h"
#include "platform/qt/qt_drawing_board.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/qt/super_btn.h"
#include "shell/order_grid_column_widths.h"
#include "shell/ui/main_window.h"
#include "shell/ui/state_dump.h"
#include "shell/window_chrome.h"
#include "signin/login_page_driver.h"
#include "signin/sign_in_again.h"
#include "tracking/refresh.h"

namespace {

// Each program-wide control value with the window's control for it. One
// list for publishing and withdrawing, so that neither can miss a value.
template <typename Visit>
void ForEachControl(MainWindow& window, Visit&& visit)
{
    visit(mainWindow, static_cast<platform::FormWindow*>(&window));
    visit(高级表格1, static_cast<platform::Grid*>(window.高级表格1()));
    visit(状态条1, static_cast<platform::StatusBar*>(window.状态条1()));
    visit(时钟1, static_cast<platform::Timer*>(window.时钟1()));
    visit(时钟2, static_cast<platform::Timer*>(window.时钟2()));
    visit(托盘图标1, static_cast<platform::TrayIcon*>(window.托盘图标1()));
    visit(超文本浏览框1, static_cast<platform::BrowserPane*>(window.超文本浏览框1()));
    visit(图片框1, static_cast<platform::PictureBox*>(window.图片框1()));
    visit(标签1, static_cast<platform::TextControl*>(window.标签1()));
    visit(标签3, static_cast<platform::TextControl*>(window.标签3()));
    visit(编辑框1, static_cast<platform::TextControl*>(window.编辑框1()));
    visit(超级按钮3, static_cast<platform::Control*>(window.超级按钮3()));
    visit(画板1, static_cast<platform::DrawingBoard*>(window.画板1()));
    visit(systemMenu, static_cast<platform::PopupMenu*>(window.SystemMenu()));
}

}  // namespace

void PublishWindowControls(MainWindow& window)
{
    ForEachControl(window, [](auto*& value, auto* control) { value = control; });
    platform::qt::SetDialogOwner(&window);
    ConnectLoginPageDriver(*window.超文本浏览框1());
    window.时钟1()->SetTickHandler(&OnRefreshTimer);
    window.时钟2()->SetTickHandler(&OnContextMenuTimer);
    window.高级表格1()->OnRightButtonUp = &OnGridRightButtonUp;
    window.高级表格1()->OnMenuKey = &OnGridMenuKey;
    window.高级表格1()->OnDoubleClick = &OnGridDoubleClick;
    window.高级表格1()->OnColumnDragged = &KeepDraggedColumnWidth;
    window.托盘图标1()->OnLeftButtonUp = &ShowMainWindow;
    window.托盘图标1()->OnRightButtonUp = [menu = window.TrayMenu()] { menu->PopUpAtCursor(); };
    window.托盘图标1()->OnBalloonClicked = &OnBalloonClicked;
    window.托盘图标1()->OnNotificationAreaGone = &OnNotificationAreaGone;
    // The status bar's last part and F5: refresh now, or sign in again.
    window.状态条1()->OnLastPartPressed = &OnReachPartPressed;
    window.超文本浏览框1()->OnEscapeKey = &OnBrowserPaneEscape;
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), &window);
    refresh->setContext(Qt::WindowShortcut);
    QObject::connect(refresh, &QShortcut::activated, &window, [] { RefreshNow(); });
    // Enter in the search box searches as the button does.
    QObject::connect(window.超级按钮3(), &QPushButton::clicked, &window, [] { FindOrder(); });
    QObject::connect(window.编辑框1(), &QLineEdit::returnPressed, &window, [] { FindOrder(); });
    StartStateDumpIfAsked(window);
}

void WithdrawWindowControls(MainWindow& window)
{
    StopStateDump(window);
    ForEachControl(window, [](auto*& value, auto* control) {
        if (value == control) value = nullptr;
    });
    if (platform::qt::DialogOwner() == &window) platform::qt::SetDialogOwner(nullptr);
}
