// Publishing and withdrawing the main window's controls as the program-wide
// control values (program_values.h), with the handlers that the window-less
// routines give the controls.
#include <QShortcut>

#include "actions/grid_commands.h"
#include "common/program_values.h"
#include "common/show_main_window.h"
#include "platform/qt/dialog_owner.h"
#include "platform/qt/qt_browser_pane.h"
#include "platform/qt/qt_drawing_board.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/qt/super_btn.h"
#include "shell/order_grid_column_widths.h"
#include "shell/ui/export_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/state_dump.h"
#include "shell/ui/status_filter_strip.h"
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

void MainWindow::PublishWindowControls()
{
    ForEachControl(*this, [](auto*& value, auto* control) { value = control; });
    platform::qt::SetDialogOwner(this);
    ConnectLoginPageDriver(*超文本浏览框1_);
    时钟1_->SetTickHandler(&OnRefreshTimer);
    时钟2_->SetTickHandler(&OnContextMenuTimer);
    高级表格1_->OnRightButtonUp = &OnGridRightButtonUp;
    高级表格1_->OnMenuKey = &OnGridMenuKey;
    高级表格1_->OnDoubleClick = &OnGridDoubleClick;
    高级表格1_->OnColumnDragged = &KeepDraggedColumnWidth;
    托盘图标1_->OnLeftButtonUp = &ShowMainWindow;
    托盘图标1_->OnRightButtonUp = [menu = trayMenu_] { menu->PopUpAtCursor(); };
    托盘图标1_->OnBalloonClicked = &OnBalloonClicked;
    托盘图标1_->OnNotificationAreaGone = &OnNotificationAreaGone;
    // The status bar's last part and F5: refresh now, or sign in again.
    状态条1_->OnLastPartPressed = &OnReachPartPressed;
    超文本浏览框1_->OnEscapeKey = &OnBrowserPaneEscape;
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refresh->setContext(Qt::WindowShortcut);
    QObject::connect(refresh, &QShortcut::activated, this, [] { RefreshNow(); });
    // Enter in the search box searches as the button does.
    QObject::connect(超级按钮3_, &QPushButton::clicked, this, [] { FindOrder(); });
    QObject::connect(编辑框1_, &QLineEdit::returnPressed, this, [] { FindOrder(); });
    // The export button and Ctrl+E: the rows of the chosen filter entry.
    statusFilter_->OnExport = [this] { AskAndExportGridRows(this, statusFilter_->Chosen()); };
    StartStateDumpIfAsked(*this);
}

void MainWindow::WithdrawWindowControls()
{
    StopStateDump(*this);
    ForEachControl(*this, [](auto*& value, auto* control) {
        if (value == control) value = nullptr;
    });
    if (platform::qt::DialogOwner() == this) platform::qt::SetDialogOwner(nullptr);
}
