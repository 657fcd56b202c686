#include "platform/qt/qt_controls.h"

#include <QByteArray>
#include <QCursor>
#include <QPixmap>
#include <QPoint>
#include <QWindow>

#include "platform/qt/qt_text.h"

namespace platform::qt {

namespace {

QByteArray QBytesOf(const ByteArray& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

void QtPictureBox::SetPictureBytes(const ByteArray& picture)
{
    QPixmap pixmap;
    if (picture.empty() || !pixmap.loadFromData(QBytesOf(picture))) {
        setPixmap(QPixmap());
        return;
    }
    setPixmap(pixmap);
}

void QtFormWindow::SetCaption(const Text& caption)
{
    setWindowTitle(QStringFromGbk(caption));
}

Text QtFormWindow::Caption() const
{
    return GbkFromQString(windowTitle());
}

QIcon QtFormWindow::IconOfFile(const ByteArray& icoFile)
{
    QPixmap picture;
    if (icoFile.empty() || !picture.loadFromData(QBytesOf(icoFile), "ICO")) return QIcon();
    return QIcon(picture);
}

void QtFormWindow::SetIconBytes(const ByteArray& icoFile)
{
    const QIcon icon = IconOfFile(icoFile);
    if (icon.isNull()) return;
    iconBytes_ = icoFile;
    setWindowIcon(icon);
}

void QtFormWindow::ShowWithoutFocus()
{
    // Shown with a user time of 0, which tells the window manager not to
    // give it the focus; later showings take the focus as usual again.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (QWindow* window = windowHandle()) window->setProperty("_q_showWithoutActivating", false);
}

ByteArray QtFormWindow::IconBytes() const
{
    return iconBytes_;
}

void QtPopupMenu::PopUpAtCursor()
{
    popup(QCursor::pos());
}

void QtPopupMenu::PopUpAt(int x, int y)
{
    popup(QPoint(x, y));
}

}  // namespace platform::qt
