#include "platform/qt/shape_box.h"

#include <QPainter>

namespace platform::qt {

ShapeBox::ShapeBox(const QColor& line, const QColor& fill, QWidget* parent)
    : QWidget(parent), line_(line), fill_(fill)
{}

void ShapeBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    painter.setPen(line_);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace platform::qt
