// The Qt controls the start of work dresses: the drawing board the window
// icon is composed on and read back from, the window's icon and caption,
// the picture box, and the sound player.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAudioDevice>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTemporaryDir>

#include <memory>

#include "calls_queued_so_far.h"
#include "common/program_values.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_drawing_board.h"
#include "platform/sound.h"
#include "signin/icon_picture.h"
#include "signin/start_work.h"
#include "signin/window_icon.h"

namespace {

using platform::qt::QtDrawingBoard;
using platform::qt::QtFormWindow;

// A 32 × 32 picture whose every pixel tells its place.
QImage KnownPicture()
{
    QImage picture(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) picture.setPixel(x, y, qRgb(x * 8, y * 8, 100 + (x + y) % 7));
    return picture;
}

platform::ByteArray PngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return platform::ByteArray(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QImage PictureOfIcon(const platform::ByteArray& icoFile)
{
    return QtFormWindow::IconOfFile(icoFile).pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
}

class SignInControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<QtFormWindow>();
        board_ = new QtDrawingBoard(32, 32, window_.get());
        画板1 = board_;
        mainWindow = window_.get();
    }
    void TearDown() override
    {
        画板1 = nullptr;
        mainWindow = nullptr;
        sellerAvatar.clear();
    }

    std::unique_ptr<QtFormWindow> window_;
    QtDrawingBoard* board_ = nullptr;
};

TEST_F(SignInControlsTest, BoardPictureBecomesTheWindowIconPixelForPixel)
{
    sellerAvatar = PngOf(KnownPicture());
    board_->DrawPicture(sellerAvatar, 0, 0, 32, 32);
    EXPECT_EQ(board_->Canvas().convertToFormat(QImage::Format_RGB32), KnownPicture());

    // The 24-bit bitmap: 54 header bytes, rows bottom first, blue green red.
    const platform::ByteArray bitmap = board_->Bitmap24();
    ASSERT_EQ(bitmap.size(), 54u + 3072u);
    EXPECT_EQ(bitmap.substr(0, 2), "BM");
    const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(bitmap[i]); };
    EXPECT_EQ(byteAt(54 + 0), 100 + (0 + 31) % 7);  // bottom row, column 0: blue
    EXPECT_EQ(byteAt(54 + 1), 31 * 8);              // green tells the row
    EXPECT_EQ(byteAt(54 + 3071), 31 * 8);           // top row, last column: red

    // Through the board, the template and the system's own icon reader, the
    // window shows the very picture.
    BuildWindowIcon();
    const platform::ByteArray icon = window_->IconBytes();
    ASSERT_EQ(icon.size(), static_cast<size_t>(kWindowIconFileSize));
    EXPECT_EQ(icon, IconFileFromBitmap(bitmap));
    EXPECT_EQ(PictureOfIcon(icon), KnownPicture());
    EXPECT_FALSE(window_->windowIcon().isNull());
}

TEST_F(SignInControlsTest, IconWordIsRedWithAWhiteOutlineOverTheAvatar)
{
    QImage blue(48, 48, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    sellerAvatar = PngOf(blue);
    ComposeIconPicture();

    const QImage canvas = board_->Canvas().convertToFormat(QImage::Format_RGB32);
    int red = 0, white = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = canvas.pixel(x, y);
            // Text is written from (4, 4) on; above and left of it the
            // avatar is untouched.
            if (x < 4 || y < 4) {
                EXPECT_EQ(pixel, qRgb(0, 0, 255)) << x << "," << y;
            }
            if (pixel == qRgb(255, 0, 0)) {
                ++red;
                EXPECT_TRUE(x >= 5 && y >= 5) << x << "," << y;
            }
            if (pixel == qRgb(255, 255, 255)) ++white;
        }
    }
    EXPECT_GT(red, 10);
    EXPECT_GT(white, red);
    EXPECT_EQ(QtDrawingBoard::PixelsOfPoints(8), 11);
}

TEST_F(SignInControlsTest, UnreadableAvatarLeavesTheBoardAndIconWithoutPicture)
{
    board_->DrawPicture("not a picture", 0, 0, 32, 32);
    board_->DrawPicture(platform::ByteArray(), 0, 0, 32, 32);
    EXPECT_EQ(board_->Canvas().pixel(10, 10), qRgb(255, 255, 255));

    // Bytes that are no icon leave the window's icon as it was.
    window_->SetIconBytes("no icon");
    EXPECT_TRUE(window_->IconBytes().empty());
    window_->SetCaption(platform::GbkFromUtf8("演示小店"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("演示小店"));

    platform::qt::QtPictureBox pictureBox;
    pictureBox.SetPictureBytes(PngOf(KnownPicture()));
    EXPECT_FALSE(pictureBox.pixmap().isNull());
    pictureBox.SetPictureBytes("broken");
    EXPECT_TRUE(pictureBox.pixmap().isNull());
}

// A sound is played from the user-interface thread, queued there by the
// call: once what was queued before has run, the player it would have made
// is there.
TEST(SoundPlayer, MissingFileOrNoAudioDevicePlaysNothing)
{
    QTemporaryDir folder;
    const QString sound = folder.filePath(QStringLiteral("信息.mp3"));
    platform::PlaySoundFile(platform::GbkFromUtf8(sound.toStdString()));
    ASSERT_TRUE(gui_test::HandleCallsQueuedSoFar());
    EXPECT_TRUE(qApp->findChildren<QMediaPlayer*>().isEmpty());

    if (QMediaDevices::audioOutputs().isEmpty()) {
        QFile file(sound);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ID3");
        file.close();
        platform::PlaySoundFile(platform::GbkFromUtf8(sound.toStdString()));
        ASSERT_TRUE(gui_test::HandleCallsQueuedSoFar());
        EXPECT_TRUE(qApp->findChildren<QMediaPlayer*>().isEmpty());
    }
}

}  // namespace
