#pragma once
// The resizing edges of a borderless window: a child widget laid over its
// window as a ring of kBand pixels along the window's edges (the rest of it
// lets the mouse through to the controls below). Over the ring the mouse
// shows the resize cursor of its edge or corner (corners reach kCorner
// pixels along each edge); a left press there starts the window manager's
// resizing of the window (QWindow::startSystemResize), or, without a window
// manager that offers it, resizes the window itself following the mouse
// until the release, never below the window's minimum size.
//
// The owner keeps the ring over the whole window (Follow() after each
// resize) and in front of its other children, and hides it while the window
// is maximised. Used on the user-interface thread.
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <optional>

namespace platform::qt {

class WindowEdges : public QWidget {
    Q_OBJECT

public:
    static constexpr int kBand = 5;
    static constexpr int kCorner = 16;

    explicit WindowEdges(QWidget* window);

    // Covers the window again after it changed its size.
    void Follow();
    // The edges a point of the window (in its coordinates) resizes; none
    // inside the ring.
    Qt::Edges EdgesAt(const QPoint& point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // A resize this widget carries out itself: the edges, where the mouse
    // was pressed (global) and the window's place then.
    struct OwnResize {
        Qt::Edges edges;
        QPoint pressedAt;
        QRect startPlace;
    };

    std::optional<OwnResize> ownResize_;
};

}  // namespace platform::qt
