#include "platform/qt/window_controls.h"

#include <QByteArray>
#include <QPixmap>

#include "platform/qt/qt_text.h"

namespace platform::qt {

namespace {

QByteArray QBytesOf(const ByteArray& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

void PictureBoxControl::SetPictureBytes(const ByteArray& picture)
{
    if (!widget_) return;
    QPixmap pixmap;
    if (picture.empty() || !pixmap.loadFromData(QBytesOf(picture))) {
        widget_->setPixmap(QPixmap());
        return;
    }
    widget_->setPixmap(pixmap);
}

void WindowControl::SetCaption(const Text& caption)
{
    if (window_) window_->setWindowTitle(QStringFromGbk(caption));
}

Text WindowControl::Caption() const { return window_ ? GbkFromQString(window_->windowTitle()) : Text(); }

QIcon WindowControl::IconOfFile(const ByteArray& icoFile)
{
    QPixmap picture;
    if (icoFile.empty() || !picture.loadFromData(QBytesOf(icoFile), "ICO")) return QIcon();
    return QIcon(picture);
}

void WindowControl::SetIconBytes(const ByteArray& icoFile)
{
    const QIcon icon = IconOfFile(icoFile);
    if (icon.isNull()) return;
    iconBytes_ = icoFile;
    if (window_) window_->setWindowIcon(icon);
}

ByteArray WindowControl::IconBytes() const { return iconBytes_; }

}  // namespace platform::qt
