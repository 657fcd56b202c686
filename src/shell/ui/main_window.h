#pragma once
// The program's one main window: a borderless window with a drawn title
// bar, the browser pane the seller signs in with, the order grid, the
// status bar, two timers, the tray icon and two popup menus. Building it
// publishes its controls as the program-wide control values
// (program_values.h) and runs the window's created event; destroying it
// withdraws them again. Each control is one object: the window's own code
// and the window-less routines reach the same widget.
//
// Its size: 1200 x 752 at first, inside the work area of its screen
// (main_window_place.h); the seller resizes it by its edges and corners
// and maximises and restores it with a double-click on the title bar's free
// area. The controls follow the size (PlaceControls), and the place is kept
// for the next start a moment after it last changed, and at the latest when
// the window is hidden or destroyed.
#include <QLabel>

#include <memory>
#include <optional>

#include "platform/qt/qt_controls.h"
#include "shell/main_window_place.h"

class QMenu;
class QTimer;
class QWebEngineProfile;
class StatusFilterStrip;

namespace platform::qt {
class QtBrowserPane;
class QtDrawingBoard;
class QtGrid;
class QtStatusBar;
class QtTimer;
class QtTrayIcon;
class ShapeBox;
class SuperBtn;
class WindowEdges;
}  // namespace platform::qt

class MainWindow : public platform::qt::QtFormWindow {
    Q_OBJECT

public:
    // The size the form gives the window, for which its places are made.
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 752;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window while it exists, otherwise null.
    static MainWindow* Current();

    // Hidden, or shown again (from the tray, or for a copy refused for the
    // same seller). Shown, the window also comes to the front, as showing a
    // window does on Windows: out of the task bar if minimised there, raised
    // above the other windows and made the active one where the window
    // manager allows. Its size and place stay. The grid, when in sight, has
    // the focus.
    void SetVisible(bool visible) override;

    // Controls of the window, by their form names.
    platform::qt::ShapeBox* 外形框1() const { return 外形框1_; }
    platform::qt::QtPictureBox* 图片框1() const { return 图片框1_; }
    QLabel* 标签2() const { return 标签2_; }
    platform::qt::QtLabel* 标签1() const { return 标签1_; }
    platform::qt::QtLabel* 标签3() const { return 标签3_; }
    platform::qt::QtEditBox* 编辑框1() const { return 编辑框1_; }
    platform::qt::SuperBtn* 超级按钮3() const { return 超级按钮3_; }
    platform::qt::SuperBtn* 超级按钮2() const { return 超级按钮2_; }
    platform::qt::SuperBtn* 超级按钮1() const { return 超级按钮1_; }
    platform::qt::QtDrawingBoard* 画板1() const { return 画板1_; }
    platform::qt::QtStatusBar* 状态条1() const { return 状态条1_; }
    platform::qt::QtBrowserPane* 超文本浏览框1() const { return 超文本浏览框1_; }
    platform::qt::QtGrid* 高级表格1() const { return 高级表格1_; }
    // The status filter's strip right above the grid, shown with it.
    StatusFilterStrip* StatusFilter() const { return statusFilter_; }
    platform::qt::QtTimer* 时钟1() const { return 时钟1_.get(); }
    platform::qt::QtTimer* 时钟2() const { return 时钟2_.get(); }
    platform::qt::QtTrayIcon* 托盘图标1() const { return 托盘图标1_.get(); }

    // The popup menus "系统" (the grid's context menu) and "托盘" (the tray's).
    platform::qt::QtPopupMenu* SystemMenu() const { return systemMenu_; }
    platform::qt::QtPopupMenu* TrayMenu() const { return trayMenu_; }

    // The browser pane's own profile (off the record: nothing is kept on disk).
    QWebEngineProfile* BrowserProfile() const { return browserProfile_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A close request of the window manager (Alt+F4, a task bar's close)
    // takes the close button's way.
    void closeEvent(QCloseEvent* event) override;
    // Presses on the four drag controls of the title bar, and double-clicks
    // on the title bar's free area.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildBrowserPane();
    void BuildTitleBar();
    void BuildStatusBar();
    void BuildOrderGrid();
    void BuildMenus();
    void BuildTimersAndTray();
    void PlaceStatusBar();
    // The status filter's strip across the top of `place`, the grid below.
    void PlaceOrderGrid(const QRect& place);
    // The title bar across the window, its right-hand group (标签3, the
    // search box, its button, "-" and "×") at the form's distance to the
    // right edge.
    void PlaceTitleBar();
    // Every control at its place for the window's size: the browser pane
    // covering the window, the status filter's strip below the title bar
    // and the grid below it down to the status bar, the
    // title bar and the status bar across it, the resizing edges over all.
    void PlaceControls();
    // The kept place, or the default one, inside the work area of its screen.
    void PlaceOnScreen();
    // The place changed: kept a moment later, once the changes have settled.
    void NotePlaceChanged();
    // Keeps the place now if it differs from the one kept last.
    void KeepPlace();
    void ToggleMaximised();
    // The title-bar buttons' looks and clicks, and the drag controls.
    void BuildChrome();
    // Tab's order through the window's controls, and the grid's taking the
    // focus when it is shown (main_window_focus.cpp).
    void BuildKeyboardOrder();
    // Gives the grid the focus, unless it is hidden or the browser pane
    // lies over it.
    void FocusGridIfInSight();
    // The grid is shown and no browser pane lies over it.
    bool GridInSight() const;
    // The one place where the window's controls become the program-wide
    // control values (program_values.h) and stop being them: the window, the
    // order grid, the status bar, the timers, the tray icon, the browser pane
    // 超文本浏览框1 with the login page driver's handlers, and the controls of
    // the title bar that the start of work dresses and shows. Publishing also
    // makes the window the owner of the program's dialogs, gives the refresh
    // timer its tick and, when DORVAN_STATE_DUMP asks for it, starts the
    // state dump (state_dump.h). Withdrawing clears the values that still
    // name this window's controls; it runs before the controls go. Both on
    // the user-interface thread (main_window_controls.cpp).
    void PublishWindowControls();
    void WithdrawWindowControls();
    // Moves the window with the mouse from a press on a drag control, as a
    // press on a system title bar would once the mouse has gone past the
    // drag distance: by the window manager where it offers that, otherwise
    // by following the mouse until the release.
    void DragWindow(const QPoint& pressedAt);

    QWebEngineProfile* browserProfile_ = nullptr;
    platform::qt::QtBrowserPane* 超文本浏览框1_ = nullptr;
    platform::qt::QtGrid* 高级表格1_ = nullptr;
    StatusFilterStrip* statusFilter_ = nullptr;
    platform::qt::ShapeBox* 外形框1_ = nullptr;
    platform::qt::QtPictureBox* 图片框1_ = nullptr;
    QLabel* 标签2_ = nullptr;
    platform::qt::QtLabel* 标签1_ = nullptr;
    platform::qt::QtLabel* 标签3_ = nullptr;
    platform::qt::QtEditBox* 编辑框1_ = nullptr;
    platform::qt::SuperBtn* 超级按钮3_ = nullptr;
    platform::qt::SuperBtn* 超级按钮2_ = nullptr;
    platform::qt::SuperBtn* 超级按钮1_ = nullptr;
    platform::qt::QtDrawingBoard* 画板1_ = nullptr;
    platform::qt::QtStatusBar* 状态条1_ = nullptr;
    platform::qt::QtPopupMenu* systemMenu_ = nullptr;
    platform::qt::QtPopupMenu* trayMenu_ = nullptr;
    std::unique_ptr<platform::qt::QtTimer> 时钟1_;
    std::unique_ptr<platform::qt::QtTimer> 时钟2_;
    std::unique_ptr<platform::qt::QtTrayIcon> 托盘图标1_;
    platform::qt::WindowEdges* edges_ = nullptr;
    QTimer* keepPlaceTimer_ = nullptr;
    // The place kept last, or given at start.
    MainWindowPlace keptPlace_;
    // Where a drag control was pressed (global), until the mouse has gone
    // past the drag distance or the button is released.
    std::optional<QPoint> pressedAt_;
    // Where the window was grabbed, while it follows the mouse itself.
    std::optional<QPoint> dragOffset_;
};
