// The message box and the input box on Qt's standard dialogs. Both always
// run on the user-interface thread; a caller on another thread waits. Both
// open centred over their owner when it is on the screen, else centred on
// the screen.
#include "platform/dialogs.h"
#include "platform/qt/qt_desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QShowEvent>

#include <utility>

#include "platform/qt/dialog_owner.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/ui_thread.h"

namespace platform::qt {

namespace {
QPointer<QWidget> dialogOwner;
}  // namespace

void SetDialogOwner(QWidget* owner)
{
    dialogOwner = owner;
}
QWidget* DialogOwner()
{
    return dialogOwner.data();
}

namespace {

constexpr unsigned kButtonBits = 0x0F;
constexpr unsigned kIconBits = 0xF0;
constexpr unsigned kMbAbortRetryIgnore = 0x2;
constexpr unsigned kMbRetryCancel = 0x5;

bool HaveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Moves `dialog`, sized and about to be shown, to the middle of its owner's
// window when that is on the screen, else to the middle of the screen, kept
// within the screen's free area. Left to itself Qt centres over a hidden
// owner wherever that was last, shifts the box by a guessed frame, or with
// some desktop themes leaves the placing to the window manager.
void Centre(QWidget* dialog, QWidget* owner)
{
    QRect over;
    QScreen* screen = nullptr;
    if (owner != nullptr) {
        QWidget* window = owner->window();
        if (window->isVisible() && !window->isMinimized()) {
            over = window->frameGeometry();
            screen = window->screen();
        }
    }
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect free = screen->availableGeometry();
    if (over.isEmpty()) over = free;
    QRect placed(QPoint(0, 0), dialog->size());
    placed.moveCenter(over.center());
    // A box larger than the owner stays on the screen.
    if (placed.right() > free.right()) placed.moveRight(free.right());
    if (placed.bottom() > free.bottom()) placed.moveBottom(free.bottom());
    if (placed.left() < free.left()) placed.moveLeft(free.left());
    if (placed.top() < free.top()) placed.moveTop(free.top());
    dialog->move(placed.topLeft());
}

// A standard dialog placed by Centre once its size is final: the message
// box fixes its size as it is shown, so the place is taken after the
// dialog's own handling of the show, before it reaches the screen.
template <typename Dialog>
class CentredDialog : public Dialog {
public:
    template <typename... Arguments>
    explicit CentredDialog(QWidget* owner, Arguments&&... arguments)
        : Dialog(std::forward<Arguments>(arguments)..., owner), owner_(owner)
    {}

protected:
    void showEvent(QShowEvent* event) override
    {
        Dialog::showEvent(event);
        if (!event->spontaneous()) Centre(this, owner_.data());
    }

private:
    QPointer<QWidget> owner_;
};

QMessageBox::Icon IconOfFlags(unsigned flags)
{
    switch (flags & kIconBits) {
    case kMbIconError: return QMessageBox::Critical;
    case kMbIconQuestion: return QMessageBox::Question;
    case kMbIconExclamation: return QMessageBox::Warning;
    case kMbIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape;  // the answer when the box is closed
};

ButtonSet ButtonsOfFlags(unsigned flags)
{
    switch (flags & kButtonBits) {
    case kMbOkCancel: return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
    case kMbAbortRetryIgnore:
        return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort};
    case kMbYesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel};
    case kMbYesNo: return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    case kMbRetryCancel: return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel};
    default: return {QMessageBox::Ok, QMessageBox::Ok};
    }
}

int WindowsAnswerOf(int button, QMessageBox::StandardButton escape)
{
    switch (button) {
    case QMessageBox::Ok: return kIdOk;
    case QMessageBox::Cancel: return kIdCancel;
    case QMessageBox::Abort: return 3;
    case QMessageBox::Retry: return 4;
    case QMessageBox::Ignore: return 5;
    case QMessageBox::Yes: return kIdYes;
    case QMessageBox::No: return kIdNo;
    default: return WindowsAnswerOf(escape, QMessageBox::Ok);
    }
}

}  // namespace

int QtDesktop::ShowMessageBox(const Text& text, const Text& title, unsigned windowsFlags)
{
    const ButtonSet set = ButtonsOfFlags(windowsFlags);
    int answer = WindowsAnswerOf(set.escape, QMessageBox::Ok);
    if (!HaveWidgets()) return answer;
    RunOnUiThreadAndWait([&] {
        CentredDialog<QMessageBox> box(DialogOwner(), IconOfFlags(windowsFlags), QStringFromGbk(title),
                                       QStringFromGbk(text), set.buttons);
        box.setEscapeButton(set.escape);
        // Task-modal or not, the box blocks every window of the program.
        box.setWindowModality(Qt::ApplicationModal);
        answer = WindowsAnswerOf(box.exec(), set.escape);
    });
    return answer;
}

bool QtDesktop::ShowInputBox(const Text& title, const Text& prompt, Text& inOut)
{
    if (!HaveWidgets()) return false;
    bool accepted = false;
    QString entered;
    const QString start = QStringFromGbk(inOut);
    RunOnUiThreadAndWait([&] {
        CentredDialog<QInputDialog> dialog(DialogOwner());
        dialog.setWindowTitle(QStringFromGbk(title));
        dialog.setLabelText(QStringFromGbk(prompt));
        dialog.setTextValue(start);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setWindowModality(Qt::ApplicationModal);
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted) entered = dialog.textValue();
    });
    if (accepted) inOut = GbkFromQString(entered);
    return accepted;
}

}  // namespace platform::qt
