#include "shell/ui/form_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kTitleBlue(0, 96, 192);
const QColor kBrightBlue(0, 136, 255);
const QColor kParcelBrown(214, 160, 92);
const QColor kParcelShade(176, 122, 60);

// A parcel on a round blue badge, drawn on a square of side `size`.
void DrawParcelBadge(QPainter& painter, int size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 32.0;

    painter.setPen(Qt::NoPen);
    painter.setBrush(kBrightBlue);
    painter.drawEllipse(QRectF(unit * 0.5, unit * 0.5, size - unit, size - unit));

    // The box: front face, lid and the tape across it.
    const QRectF front(unit * 8, unit * 13, unit * 16, unit * 12);
    painter.setBrush(kParcelBrown);
    painter.drawRect(front);
    QPainterPath lid;
    lid.moveTo(unit * 8, unit * 13);
    lid.lineTo(unit * 12, unit * 8);
    lid.lineTo(unit * 28, unit * 8);
    lid.lineTo(unit * 24, unit * 13);
    lid.closeSubpath();
    painter.setBrush(kParcelShade);
    painter.drawPath(lid);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(unit * 14.5, unit * 13, unit * 3, unit * 12));

    painter.setPen(QPen(Qt::white, unit * 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(unit * 0.5, unit * 0.5, size - unit, size - unit));
}

}  // namespace

QImage DrawFormPicture()
{
    constexpr int kSide = 512;
    QImage picture(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    picture.fill(kTitleBlue);
    QPainter painter(&picture);
    DrawParcelBadge(painter, kSide);
    return picture;
}

// Drawn at 32 x 32 and at the sizes a desktop scaled by 1.5 or 2 asks for,
// each at its own size: no size is an enlargement of a smaller one.
QIcon DrawFormIcon()
{
    QIcon icon;
    for (const int side : {32, 48, 64}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        DrawParcelBadge(painter, side);
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}
