// The main window's size and place: where it opens, maximising and
// restoring it, and keeping its place for the next start.
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/qt/window_edges.h"
#include "shell/main_window_place.h"
#include "shell/ui/main_window.h"

namespace {

WindowRect RectOf(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QRect QRectOf(const WindowRect& rect)
{
    return QRect(rect.left, rect.top, rect.width, rect.height);
}

// The screen a place is on: the one under its centre, else the primary one.
QScreen* ScreenOf(const WindowRect& place)
{
    if (QScreen* screen = QGuiApplication::screenAt(QRectOf(place).center())) return screen;
    return QGuiApplication::primaryScreen();
}

}  // namespace

void MainWindow::PlaceOnScreen()
{
    const std::optional<MainWindowPlace> kept = KeptMainWindowPlace();
    QScreen* screen = kept ? ScreenOf(kept->normal) : QGuiApplication::primaryScreen();
    const WindowRect area = screen != nullptr ? RectOf(screen->availableGeometry()) : WindowRect{};
    const WindowRect smallest = MinimumSizeIn(area);
    setMinimumSize(smallest.width > 0 ? smallest.width : kMainWindowMinimumWidth,
                   smallest.height > 0 ? smallest.height : kMainWindowMinimumHeight);

    keptPlace_.normal = kept ? FitInArea(kept->normal, area) : DefaultPlaceIn(area);
    keptPlace_.maximised = kept && kept->maximised;
    setGeometry(QRectOf(keptPlace_.normal));
    if (keptPlace_.maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::ToggleMaximised()
{
    if (isMaximized()) {
        showNormal();
    } else {
        showMaximized();
    }
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    NotePlaceChanged();
}

// A maximised window has no edges to resize it by.
void MainWindow::changeEvent(QEvent* event)
{
    QtFormWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (edges_ != nullptr)
        edges_->setVisible(!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
    NotePlaceChanged();
}

void MainWindow::NotePlaceChanged()
{
    if (keepPlaceTimer_ != nullptr) keepPlaceTimer_->start();
}

void MainWindow::KeepPlace()
{
    if (keepPlaceTimer_ != nullptr) keepPlaceTimer_->stop();
    // A minimised window keeps the place it will come back to.
    const MainWindowPlace place{RectOf(normalGeometry()), isMaximized()};
    if (place.normal.width <= 0 || place.normal.height <= 0 || place == keptPlace_) return;
    keptPlace_ = place;
    KeepMainWindowPlace(place);
}
