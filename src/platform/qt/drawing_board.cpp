/*
 * Holds an RGB32 canvas of the widget's size, filled white, and copies it to the widget's top-left
 * corner on each paint event.
 */
#include "platform/qt/drawing_board.h"

#include <QPainter>

namespace platform::qt {

DrawingBoard::DrawingBoard(int width, int height, QWidget* parent)
    : QWidget(parent), canvas_(width, height, QImage::Format_RGB32)
{
    canvas_.fill(Qt::white);
    resize(width, height);
}

void DrawingBoard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

}  // namespace platform::qt
