#include "platform/qt/qt_drawing_board.h"

#include <QImage>
#include <QPainter>

#include <cstdint>

#include "platform/qt/qt_text.h"

namespace platform::qt {

namespace {

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr int kBitmapHeaderBytes = 54;

void PutLittleEndian(ByteArray& bytes, size_t offset, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

QtDrawingBoard::QtDrawingBoard(int width, int height, QWidget* parent)
    : QWidget(parent), canvas_(width, height, QImage::Format_RGB32)
{
    canvas_.fill(Qt::white);
    resize(width, height);
}

void QtDrawingBoard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

ByteArray QtDrawingBoard::Picture() const
{
    return picture_;
}

void QtDrawingBoard::SetPicture(const ByteArray& picture)
{
    picture_ = picture;
}

void QtDrawingBoard::DrawPicture(const ByteArray& picture, int x, int y, int width, int height)
{
    if (picture.empty()) return;
    QImage image;
    if (!image.loadFromData(QByteArray(picture.data(), static_cast<qsizetype>(picture.size())))) return;
    {
        QPainter painter(&canvas_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(x, y, width, height), image);
    }
    update();
}

int QtDrawingBoard::PixelsOfPoints(int points)
{
    return (points * kScreenDpi + kPointsPerInch / 2) / kPointsPerInch;
}

void QtDrawingBoard::SetFont(const Text& face, int points)
{
    // Asked for by name; fontconfig puts its substitute in place of a face
    // the system lacks, and glyphs missing there come from fallback faces.
    QFont font(QStringFromGbk(face));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(PixelsOfPoints(points));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // Whole pixels, as small text on a bitmap without font smoothing: a
    // 32 × 32 icon stays sharp and its outline keeps its colours.
    font.setStyleStrategy(QFont::NoAntialias);
    font_ = font;
}

void QtDrawingBoard::SetTextColour(int red, int green, int blue)
{
    textColour_ = QColor(red & 0xFF, green & 0xFF, blue & 0xFF);
}

void QtDrawingBoard::WriteText(int x, int y, const Text& text)
{
    if (text.empty()) return;
    QImage& canvas = canvas_;
    {
        QPainter painter(&canvas);
        painter.setFont(font_);
        painter.setPen(textColour_);
        // The text's cell starts at (x, y), as a Windows text output places it.
        painter.drawText(QRect(x, y, canvas.width(), canvas.height()), Qt::AlignLeft | Qt::AlignTop,
                         QStringFromGbk(text));
    }
    update();
}

ByteArray QtDrawingBoard::Bitmap24() const
{
    return Bitmap24Of(canvas_);
}

ByteArray QtDrawingBoard::Bitmap24Of(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const size_t pixelBytes = rowBytes * static_cast<size_t>(height);
    ByteArray bitmap(kBitmapHeaderBytes + pixelBytes, '\0');
    // File header.
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    PutLittleEndian(bitmap, 2, static_cast<std::uint32_t>(bitmap.size()), 4);
    PutLittleEndian(bitmap, 10, kBitmapHeaderBytes, 4);
    // Bitmap info header: positive height, so rows go bottom first.
    PutLittleEndian(bitmap, 14, 40, 4);
    PutLittleEndian(bitmap, 18, static_cast<std::uint32_t>(width), 4);
    PutLittleEndian(bitmap, 22, static_cast<std::uint32_t>(height), 4);
    PutLittleEndian(bitmap, 26, 1, 2);
    PutLittleEndian(bitmap, 28, 24, 2);
    PutLittleEndian(bitmap, 34, static_cast<std::uint32_t>(pixelBytes), 4);
    for (int row = 0; row < height; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(height - 1 - row));
        size_t at = kBitmapHeaderBytes + rowBytes * static_cast<size_t>(row);
        for (int column = 0; column < width; ++column) {
            bitmap[at++] = static_cast<char>(qBlue(line[column]));
            bitmap[at++] = static_cast<char>(qGreen(line[column]));
            bitmap[at++] = static_cast<char>(qRed(line[column]));
        }
    }
    return bitmap;
}

}  // namespace platform::qt
