// The message box and the input box on Qt's standard dialogs. Both always
// run on the user-interface thread; a caller on another thread waits.
#include "platform/dialogs.h"
#include "platform/qt/qt_desktop.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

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
        QMessageBox box(IconOfFlags(windowsFlags), QStringFromGbk(title), QStringFromGbk(text), set.buttons,
                        DialogOwner());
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
        QInputDialog dialog(DialogOwner());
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
