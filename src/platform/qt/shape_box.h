#pragma once
// A shape box drawn as a rectangle with a line colour and a fill colour; it
// may hold other controls.
#include <QColor>
#include <QWidget>

namespace platform::qt {

class ShapeBox : public QWidget {
    Q_OBJECT

public:
    ShapeBox(const QColor& line, const QColor& fill, QWidget* parent = nullptr);

    QColor LineColour() const { return line_; }
    QColor FillColour() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor line_;
    QColor fill_;
};

}  // namespace platform::qt
