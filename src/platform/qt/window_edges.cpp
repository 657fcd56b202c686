#include "platform/qt/window_edges.h"

#include <QMouseEvent>
#include <QRegion>
#include <QWindow>
#include <algorithm>

namespace platform::qt {

namespace {

Qt::CursorShape CursorOf(Qt::Edges edges)
{
    const bool left = edges.testFlag(Qt::LeftEdge);
    const bool right = edges.testFlag(Qt::RightEdge);
    const bool top = edges.testFlag(Qt::TopEdge);
    const bool bottom = edges.testFlag(Qt::BottomEdge);
    if ((left && top) || (right && bottom)) return Qt::SizeFDiagCursor;
    if ((right && top) || (left && bottom)) return Qt::SizeBDiagCursor;
    if (left || right) return Qt::SizeHorCursor;
    if (top || bottom) return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

// `place` with the given edges moved by `by`, no smaller than `smallest`:
// an edge that would make it smaller stops where the size is reached.
QRect MovedEdges(QRect place, Qt::Edges edges, const QPoint& by, const QSize& smallest)
{
    if (edges.testFlag(Qt::LeftEdge))
        place.setLeft(std::min(place.left() + by.x(), place.right() + 1 - smallest.width()));
    if (edges.testFlag(Qt::RightEdge))
        place.setRight(std::max(place.right() + by.x(), place.left() - 1 + smallest.width()));
    if (edges.testFlag(Qt::TopEdge))
        place.setTop(std::min(place.top() + by.y(), place.bottom() + 1 - smallest.height()));
    if (edges.testFlag(Qt::BottomEdge))
        place.setBottom(std::max(place.bottom() + by.y(), place.top() - 1 + smallest.height()));
    return place;
}

}  // namespace

WindowEdges::WindowEdges(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("WindowEdges"));
    setMouseTracking(true);
    Follow();
}

void WindowEdges::Follow()
{
    QWidget* window = parentWidget();
    if (window == nullptr) return;
    setGeometry(window->rect());
    const QRect whole = rect();
    setMask(QRegion(whole).subtracted(QRegion(whole.adjusted(kBand, kBand, -kBand, -kBand))));
}

Qt::Edges WindowEdges::EdgesAt(const QPoint& point) const
{
    const QRect whole = rect();
    if (!whole.contains(point)) return {};
    const int x = point.x();
    const int y = point.y();
    const bool nearLeft = x < kBand;
    const bool nearRight = x >= whole.width() - kBand;
    const bool nearTop = y < kBand;
    const bool nearBottom = y >= whole.height() - kBand;
    if (!nearLeft && !nearRight && !nearTop && !nearBottom) return {};
    // Within a corner's reach along an edge, the corner.
    const bool cornerLeft = x < kCorner;
    const bool cornerRight = x >= whole.width() - kCorner;
    const bool cornerTop = y < kCorner;
    const bool cornerBottom = y >= whole.height() - kCorner;
    Qt::Edges edges;
    if (nearLeft || ((nearTop || nearBottom) && cornerLeft)) edges |= Qt::LeftEdge;
    if (nearRight || ((nearTop || nearBottom) && cornerRight)) edges |= Qt::RightEdge;
    if (nearTop || ((nearLeft || nearRight) && cornerTop)) edges |= Qt::TopEdge;
    if (nearBottom || ((nearLeft || nearRight) && cornerBottom)) edges |= Qt::BottomEdge;
    return edges;
}

void WindowEdges::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    QWidget* window = this->window();
    if (event->button() != Qt::LeftButton || !edges || window == nullptr) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    if (QWindow* handle = window->windowHandle(); handle != nullptr && handle->startSystemResize(edges))
        return;
    ownResize_ = OwnResize{edges, event->globalPosition().toPoint(), window->geometry()};
}

void WindowEdges::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* window = this->window();
    if (!ownResize_ || window == nullptr) {
        setCursor(CursorOf(EdgesAt(event->position().toPoint())));
        return;
    }
    const QPoint by = event->globalPosition().toPoint() - ownResize_->pressedAt;
    window->setGeometry(MovedEdges(ownResize_->startPlace, ownResize_->edges, by, window->minimumSize()));
}

void WindowEdges::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) ownResize_.reset();
    QWidget::mouseReleaseEvent(event);
}

void WindowEdges::leaveEvent(QEvent* event)
{
    if (!ownResize_) unsetCursor();
    QWidget::leaveEvent(event);
}

}  // namespace platform::qt
