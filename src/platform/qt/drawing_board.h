#pragma once
// A drawing board: a canvas picture of the board's size that the program
// draws on (pictures, text) and reads back as an image. The widget shows
// the canvas when it is visible.
#include <QImage>
#include <QWidget>

namespace platform::qt {

class DrawingBoard : public QWidget {
    Q_OBJECT

public:
    DrawingBoard(int width, int height, QWidget* parent = nullptr);

    // Draw on the canvas with a QPainter, then call update() to show it.
    QImage& Canvas() { return canvas_; }
    const QImage& Canvas() const { return canvas_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage canvas_;
};

}  // namespace platform::qt
