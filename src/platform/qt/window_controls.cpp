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

void WidgetControl::SetVisible(bool visible)
{
    if (widget_) widget_->setVisible(visible);
}

bool WidgetControl::IsVisible() const { return widget_ && !widget_->isHidden(); }

void LabelControl::SetVisible(bool visible)
{
    if (label_) label_->setVisible(visible);
}

bool LabelControl::IsVisible() const { return label_ && !label_->isHidden(); }

void LabelControl::SetText(const Text& text)
{
    if (label_) label_->setText(QStringFromGbk(text));
}

Text LabelControl::GetText() const { return label_ ? GbkFromQString(label_->text()) : Text(); }

void EditBoxControl::SetVisible(bool visible)
{
    if (editBox_) editBox_->setVisible(visible);
}

bool EditBoxControl::IsVisible() const { return editBox_ && !editBox_->isHidden(); }

void EditBoxControl::SetText(const Text& text)
{
    if (editBox_) editBox_->setText(QStringFromGbk(text));
}

Text EditBoxControl::GetText() const { return editBox_ ? GbkFromQString(editBox_->text()) : Text(); }

void PictureBoxControl::SetVisible(bool visible)
{
    if (label_) label_->setVisible(visible);
}

bool PictureBoxControl::IsVisible() const { return label_ && !label_->isHidden(); }

void PictureBoxControl::SetPictureBytes(const ByteArray& picture)
{
    if (!label_) return;
    QPixmap pixmap;
    if (picture.empty() || !pixmap.loadFromData(QBytesOf(picture))) {
        label_->setPixmap(QPixmap());
        return;
    }
    label_->setPixmap(pixmap);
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
