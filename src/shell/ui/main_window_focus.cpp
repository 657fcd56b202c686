// The keyboard's way through the main window: Tab and Shift+Tab go from
// control to control in the order the eye reads them (the order search box
// "订单号", its button "查找订单", the order grid, the status bar's last
// part), while the arrow keys move between the grid's cells. The grid takes
// the focus whenever it comes back into sight, so that the Menu key and
// Shift+F10 open the row menu at once.
#include <QEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>

#include <functional>
#include <utility>

#include "platform/qt/qt_browser_pane.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/super_btn.h"
#include "shell/ui/main_window.h"
#include "shell/ui/status_filter_strip.h"

namespace {

// Runs `onShown` when the watched widget is shown by the program (not
// when the window system merely brings back a minimised window).
class ShownWatch : public QObject {
public:
    ShownWatch(QWidget* watched, std::function<void()> onShown)
        : QObject(watched), onShown_(std::move(onShown))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        try {
            if (event->type() == QEvent::Show && !event->spontaneous() && onShown_) onShown_();
        } catch (...) {
            // The focus stays where it was.
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onShown_;
};

}  // namespace

void MainWindow::BuildKeyboardOrder()
{
    // The minimise and close buttons are the mouse's, as a system title
    // bar's are (the window manager's keys minimise and close the window):
    // Tab passes them by, and a click on them leaves the focus where it is.
    超级按钮2_->setFocusPolicy(Qt::NoFocus);
    超级按钮1_->setFocusPolicy(Qt::NoFocus);
    setTabOrder(编辑框1_, 超级按钮3_);
    setTabOrder(超级按钮3_, statusFilter_->Tabs());
    setTabOrder(statusFilter_->Tabs(), statusFilter_->ExportButton());
    setTabOrder(statusFilter_->ExportButton(), 高级表格1_);
    setTabOrder(高级表格1_, 状态条1_->LastPartButton());
    // The grid appears in the pane's place once the seller has signed in,
    // and again with the window.
    new ShownWatch(高级表格1_, [this] { FocusGridIfInSight(); });

    const auto addShortcut = [this](const QList<QKeySequence>& keys, std::function<void()> run) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, run = std::move(run)] {
            if (GridInSight()) run();
        });
    };
    // The desktop's keys for the next and the previous page (Ctrl+Tab and
    // Ctrl+Shift+Tab, which X11 reports as Ctrl+Shift+Backtab).
    addShortcut(QKeySequence::keyBindings(QKeySequence::NextChild), [this] { statusFilter_->ChooseNext(1); });
    addShortcut(QKeySequence::keyBindings(QKeySequence::PreviousChild),
                [this] { statusFilter_->ChooseNext(-1); });
    addShortcut({QKeySequence(Qt::CTRL | Qt::Key_E)}, [this] {
        if (statusFilter_->OnExport) statusFilter_->OnExport();
    });
}

bool MainWindow::GridInSight() const
{
    if (!高级表格1_->isVisible()) return false;
    // The sign-in pane brought back over the grid keeps the keys.
    const QObjectList& stack = children();
    return !(超文本浏览框1_->isVisible() && stack.indexOf(超文本浏览框1_) > stack.indexOf(高级表格1_));
}

void MainWindow::FocusGridIfInSight()
{
    if (GridInSight()) 高级表格1_->setFocus(Qt::OtherFocusReason);
}
