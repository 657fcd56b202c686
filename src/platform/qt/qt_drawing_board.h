#pragma once
// The drawing board (platform/window_controls.h) on Qt: a widget holding a
// canvas picture of the board's size that the program draws on (pictures,
// text) with QPainter and reads back as a 24-bit bitmap. The widget shows
// the canvas when it is visible.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include "platform/window_controls.h"

namespace platform::qt {

class QtDrawingBoard : public QWidget, public platform::DrawingBoard {
public:
    QtDrawingBoard(int width, int height, QWidget* parent = nullptr);

    void SetVisible(bool visible) override { setVisible(visible); }
    bool IsVisible() const override { return !isHidden(); }
    ByteArray Picture() const override;
    void SetPicture(const ByteArray& picture) override;
    void DrawPicture(const ByteArray& picture, int x, int y, int width, int height) override;
    void SetFont(const Text& face, int points) override;
    void SetTextColour(int red, int green, int blue) override;
    void WriteText(int x, int y, const Text& text) override;
    ByteArray Bitmap24() const override;

    const QImage& Canvas() const { return canvas_; }
    // The font of later text as Qt sees it.
    const QFont& TextFont() const { return font_; }

    // A picture of the board's depth as a 24-bit bitmap file.
    static ByteArray Bitmap24Of(const QImage& image);
    // Pixels of a point size on the 96-dots-per-inch screens the program is
    // made for, rounded as Windows rounds a font height: 8 points are 11.
    static int PixelsOfPoints(int points);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage canvas_;
    ByteArray picture_;
    QFont font_;
    QColor textColour_{Qt::black};
};

}  // namespace platform::qt
