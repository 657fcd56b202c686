#pragma once
// The drawing board of platform/window_controls.h on a Qt DrawingBoard: it
// draws on the board's canvas with QPainter and repaints the widget.
#include <QColor>
#include <QFont>
#include <QPointer>

#include "platform/qt/drawing_board.h"
#include "platform/window_controls.h"

namespace platform::qt {

class DrawingBoardControl : public platform::DrawingBoardControl {
public:
    explicit DrawingBoardControl(DrawingBoard* board);

    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    ByteArray Picture() const override;
    void SetPicture(const ByteArray& picture) override;
    void DrawPicture(const ByteArray& picture, int x, int y, int width, int height) override;
    void SetFont(const Text& face, int points) override;
    void SetTextColour(int red, int green, int blue) override;
    void WriteText(int x, int y, const Text& text) override;
    ByteArray Bitmap24() const override;

    // The font of later text as Qt sees it.
    const QFont& Font() const { return font_; }

    // A picture of the board's depth as a 24-bit bitmap file.
    static ByteArray Bitmap24Of(const QImage& image);
    // Pixels of a point size on the 96-dots-per-inch screens the program is
    // made for, rounded as Windows rounds a font height: 8 points are 11.
    static int PixelsOfPoints(int points);

private:
    QPointer<DrawingBoard> board_;
    ByteArray picture_;
    QFont font_;
    QColor textColour_{Qt::black};
};

}  // namespace platform::qt
