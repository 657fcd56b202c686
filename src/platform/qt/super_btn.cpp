#include "platform/qt/super_btn.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::qt {

SuperBtn::SuperBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    for (Colours& look : looks_) look = {Qt::black, palette().color(QPalette::Button)};
    setFont(CaptionFont());
    setAttribute(Qt::WA_Hover);
    setFlat(true);
}

QFont SuperBtn::CaptionFont()
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(21);
    return font;
}

void SuperBtn::SetLook(Look look, const QColor& text, const QColor& background)
{
    looks_[static_cast<int>(look)] = {text, background};
    update();
}

void SuperBtn::SetTextColour(Look look, const QColor& colour)
{
    looks_[static_cast<int>(look)].text = colour;
    update();
}

void SuperBtn::SetBackgroundColour(Look look, const QColor& colour)
{
    looks_[static_cast<int>(look)].background = colour;
    update();
}

QColor SuperBtn::TextColour(Look look) const
{
    return looks_[static_cast<int>(look)].text;
}

QColor SuperBtn::BackgroundColour(Look look) const
{
    return looks_[static_cast<int>(look)].background;
}

SuperBtn::Look SuperBtn::CurrentLook() const
{
    if (underMouse()) return Look::MouseOver;
    if (hasFocus()) return Look::Focus;
    return Look::Normal;
}

void SuperBtn::paintEvent(QPaintEvent*)
{
    const Colours& colours = looks_[static_cast<int>(CurrentLook())];
    QPainter painter(this);
    painter.fillRect(rect(), colours.background);
    painter.setPen(colours.text);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void SuperBtn::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit LeftButtonPressed();
}

void SuperBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) emit LeftButtonReleased();
    QPushButton::mouseReleaseEvent(event);
}

void SuperBtn::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    update();
}

void SuperBtn::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    update();
}

}  // namespace platform::qt
