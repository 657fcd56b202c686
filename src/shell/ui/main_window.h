#pragma once
// The program's one main window: a borderless 1200 x 752 window with a drawn
// title bar, the browser pane the seller signs in with, the order grid, the
// status bar, two timers, the tray icon and two popup menus. Building it
// sets the program-wide control values (program_values.h) and runs the
// window's created event; destroying it clears them again.
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QWebEngineProfile;
class QWebEngineView;

namespace platform {
class GridStore;
}

namespace platform::qt {
class DrawingBoard;
class ShapeBox;
class StatusBar;
class SuperBtn;
class Timer;
class TrayIcon;
}  // namespace platform::qt

class MainWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 752;

    // `orderGrid` is the store behind the grid `高级表格1`; it must outlive
    // the window.
    explicit MainWindow(platform::GridStore& orderGrid, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window while it exists, otherwise null.
    static MainWindow* Current();

    // Controls of the window, by their form names.
    platform::qt::ShapeBox* 外形框1() const { return 外形框1_; }
    QLabel* 图片框1() const { return 图片框1_; }
    QLabel* 标签2() const { return 标签2_; }
    QLabel* 标签1() const { return 标签1_; }
    QLabel* 标签3() const { return 标签3_; }
    QLineEdit* 编辑框1() const { return 编辑框1_; }
    platform::qt::SuperBtn* 超级按钮3() const { return 超级按钮3_; }
    platform::qt::SuperBtn* 超级按钮2() const { return 超级按钮2_; }
    platform::qt::SuperBtn* 超级按钮1() const { return 超级按钮1_; }
    platform::qt::DrawingBoard* 画板1() const { return 画板1_; }
    platform::qt::StatusBar* 状态条1() const { return 状态条1_; }
    QWebEngineView* 超文本浏览框1() const { return 超文本浏览框1_; }
    QTableView* 高级表格1() const { return 高级表格1_; }
    platform::qt::Timer* 时钟1() const { return 时钟1_.get(); }
    platform::qt::Timer* 时钟2() const { return 时钟2_.get(); }
    platform::qt::TrayIcon* 托盘图标1() const { return 托盘图标1_.get(); }

    // The popup menus "系统" (the grid's context menu) and "托盘" (the tray's).
    QMenu* SystemMenu() const { return systemMenu_; }
    QMenu* TrayMenu() const { return trayMenu_; }

    // The browser pane's own profile (off the record: nothing is kept on disk).
    QWebEngineProfile* BrowserProfile() const { return browserProfile_; }

    // Stacking order of the browser pane among the window's client controls:
    // in front of the grid or behind it. The title bar and the status bar
    // always stay in front.
    void RaiseBrowserPane();
    void LowerBrowserPane();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildBrowserPane();
    void BuildTitleBar();
    void BuildStatusBar();
    void BuildMenus();
    void BuildTimersAndTray();
    void PlaceStatusBar();
    void CentreOnScreen();

    void OnCloseButtonClicked();

    platform::GridStore& orderGrid_;
    QWebEngineProfile* browserProfile_ = nullptr;
    QWebEngineView* 超文本浏览框1_ = nullptr;
    QTableView* 高级表格1_ = nullptr;
    platform::qt::ShapeBox* 外形框1_ = nullptr;
    QLabel* 图片框1_ = nullptr;
    QLabel* 标签2_ = nullptr;
    QLabel* 标签1_ = nullptr;
    QLabel* 标签3_ = nullptr;
    QLineEdit* 编辑框1_ = nullptr;
    platform::qt::SuperBtn* 超级按钮3_ = nullptr;
    platform::qt::SuperBtn* 超级按钮2_ = nullptr;
    platform::qt::SuperBtn* 超级按钮1_ = nullptr;
    platform::qt::DrawingBoard* 画板1_ = nullptr;
    platform::qt::StatusBar* 状态条1_ = nullptr;
    QMenu* systemMenu_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    std::unique_ptr<platform::qt::Timer> 时钟1_;
    std::unique_ptr<platform::qt::Timer> 时钟2_;
    std::unique_ptr<platform::qt::TrayIcon> 托盘图标1_;
};
