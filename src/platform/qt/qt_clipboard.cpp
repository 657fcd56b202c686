// The clipboard over Qt's clipboard, which is only used on the
// user-interface thread.
#include "platform/qt/qt_desktop.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/qt/qt_text.h"
#include "platform/qt/ui_thread.h"

namespace platform::qt {

namespace {

// Qt's clipboard exists only in an application with a window system.
QClipboard* TheClipboard()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
    return QGuiApplication::clipboard();
}

}  // namespace

bool QtDesktop::SetClipboardText(const Text& gbk)
{
    bool done = false;
    const QString text = QStringFromGbk(gbk);
    RunOnUiThreadAndWait([&] {
        if (QClipboard* clipboard = TheClipboard()) {
            clipboard->setText(text, QClipboard::Clipboard);
            done = true;
        }
    });
    return done;
}

Text QtDesktop::ClipboardText()
{
    QString text;
    RunOnUiThreadAndWait([&] {
        if (QClipboard* clipboard = TheClipboard()) {
            text = clipboard->text(QClipboard::Clipboard);
        }
    });
    return GbkFromQString(text);
}

}  // namespace platform::qt
