// The main window's chrome: the looks of the minimise and close buttons
// while pressed, what their clicks and a window manager's close request do,
// moving the borderless window by its title bar, and maximising and
// restoring it with a double-click on the title bar's free area.
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QWindow>

#include "platform/qt/qt_text.h"
#include "platform/qt/shape_box.h"
#include "platform/qt/super_btn.h"
#include "shell/shell_texts.h"
#include "shell/ui/main_window.h"
#include "shell/window_chrome.h"

namespace {

using platform::qt::SuperBtn;

// Pressing shows `pressed` on the mouse-over background `pressedColour`;
// releasing shows `released` on `releasedColour`. The pressed look stays
// while the button is held, even with the mouse off it, until the release.
// The mouse-over look keeps the released colour afterwards.
void SetPressLooks(SuperBtn* button, const QString& pressed, const QColor& pressedColour,
                   const QString& released, const QColor& releasedColour)
{
    QObject::connect(button, &SuperBtn::LeftButtonPressed, button, [=] {
        button->setText(pressed);
        button->SetBackgroundColour(SuperBtn::Look::MouseOver, pressedColour);
    });
    QObject::connect(button, &SuperBtn::LeftButtonReleased, button, [=] {
        button->setText(released);
        button->SetBackgroundColour(SuperBtn::Look::MouseOver, releasedColour);
    });
}

// A press that a child of the title bar left unhandled comes on to the
// title bar: only one on the title bar's own free area is the title bar's.
// (Presses on the drag labels and the picture have started their drag on
// the way.)
bool PressedOnItself(QObject* watched, const QMouseEvent* press)
{
    const auto* control = qobject_cast<const QWidget*>(watched);
    return control != nullptr && control->childAt(press->position().toPoint()) == nullptr;
}

}  // namespace

void MainWindow::BuildChrome()
{
    SetPressLooks(超级按钮2_, QStringLiteral("_"), QColor(88, 48, 224), QStringLiteral("-"),
                  QColor(128, 128, 255));
    SetPressLooks(超级按钮1_, platform::qt::QStringFromGbk(texts::kClosePressedCaption),
                  QColor(128, 128, 128), platform::qt::QStringFromGbk(texts::kCloseCaption),
                  QColor(255, 0, 0));
    connect(超级按钮2_, &QPushButton::clicked, this, [] { OnMinimiseButtonClicked(); });
    connect(超级按钮1_, &QPushButton::clicked, this, [] { OnCloseButtonClicked(); });

    // Only these start a drag; the search box, the buttons and the drawing
    // board in the title bar do not.
    for (QWidget* control : {static_cast<QWidget*>(外形框1_), static_cast<QWidget*>(标签1_),
                             static_cast<QWidget*>(标签2_), static_cast<QWidget*>(图片框1_)}) {
        control->installEventFilter(this);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window stays; what happens is the close button's business.
    event->ignore();
    OnCloseButtonClicked();
}

void MainWindow::DragWindow(const QPoint& pressedAt)
{
    if (QWindow* window = windowHandle(); window != nullptr && window->startSystemMove()) return;
    dragOffset_ = pressedAt - frameGeometry().topLeft();
}

// A press on a drag control starts the move only once the mouse has gone
// past the drag distance, so that a double-click on the title bar reaches
// the window rather than the window manager's move.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && PressedOnItself(watched, press))
            pressedAt_ = press->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        // The pressed control has the mouse until the release.
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (pressedAt_ && (at - *pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            const QPoint pressedAt = *pressedAt_;
            pressedAt_.reset();
            DragWindow(pressedAt);
        }
        if (dragOffset_) move(at - *dragOffset_);
        break;
    }
    case QEvent::MouseButtonRelease:
        pressedAt_.reset();
        dragOffset_.reset();
        break;
    case QEvent::MouseButtonDblClick: {
        const auto* click = static_cast<QMouseEvent*>(event);
        if (watched == 外形框1_ && click->button() == Qt::LeftButton && PressedOnItself(watched, click)) {
            pressedAt_.reset();
            ToggleMaximised();
            return true;
        }
        break;
    }
    default: break;
    }
    return QtFormWindow::eventFilter(watched, event);
}
