// The standard dialogs in Chinese: the message and input boxes' buttons and
// the edit boxes' own menus read in Chinese, from Qt's translations; the
// boxes open centred over their owner when it is on the screen, else centred
// on the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <functional>
#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "platform/qt/dialog_owner.h"
#include "platform/text.h"
#include "tests/support/utf8_text.h"

namespace {

using test_support::U;

// A button's text as the user reads it: without the "&" of its shortcut
// key and without the "(Y)" that shows that key beside a Chinese text.
QString ReadText(const QString& text)
{
    QString shown = text;
    shown.remove(QLatin1Char('&'));
    const int bracket = shown.indexOf(QLatin1Char('('));
    if (bracket > 0 && shown.endsWith(QLatin1Char(')')) && shown.size() - bracket == 3)
        shown.truncate(bracket);
    return shown;
}

// Acts on the next modal dialog once it is shown.
void OnNextDialog(const std::function<void(QWidget*)>& act)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start(10);
}

// The texts of a dialog's standard buttons, as read.
QStringList ButtonTexts(QWidget* dialog)
{
    QStringList texts;
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) texts << ReadText(button->text());
    }
    return texts;
}

// The dialogs' owner for the life of the object (the main window in the
// program), given back afterwards.
class OwnerScope {
public:
    explicit OwnerScope(QWidget* owner) : previous_(platform::qt::DialogOwner())
    {
        platform::qt::SetDialogOwner(owner);
    }
    ~OwnerScope() { platform::qt::SetDialogOwner(previous_.data()); }
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

private:
    QPointer<QWidget> previous_;
};

// Texts in sorted order, as one line of UTF-8 to compare and to print.
std::string Line(QStringList texts)
{
    texts.sort();
    return texts.join(QLatin1Char('|')).toStdString();
}

TEST(ChineseDialogs, MessageBoxButtonsReadInChinese)
{
    const struct {
        unsigned flags;
        QStringList expected;
    } cases[] = {
        {platform::kMbOk, {U("确定")}},
        {platform::kMbOkCancel, {U("确定"), U("取消")}},
        {platform::kMbYesNo | platform::kMbIconQuestion, {U("是"), U("否")}},
        {platform::kMbYesNoCancel, {U("是"), U("否"), U("取消")}},
    };
    OwnerScope noOwner(nullptr);
    for (const auto& c : cases) {
        QStringList seen;
        OnNextDialog([&seen](QWidget* dialog) {
            seen = ButtonTexts(dialog);
            dialog->close();
        });
        platform::ShowMessageBox(platform::GbkFromUtf8("内容"), platform::GbkFromUtf8("标题"), c.flags);
        EXPECT_EQ(Line(seen), Line(c.expected)) << "flags " << c.flags;
    }
}

TEST(ChineseDialogs, InputBoxButtonsReadInChinese)
{
    OwnerScope noOwner(nullptr);
    QStringList seen;
    OnNextDialog([&seen](QWidget* dialog) {
        seen = ButtonTexts(dialog);
        dialog->close();
    });
    platform::Text entered = "1";
    EXPECT_FALSE(
        platform::ShowInputBox(platform::GbkFromUtf8("标题"), platform::GbkFromUtf8("提示"), entered));
    EXPECT_EQ(Line(seen), Line({U("确定"), U("取消")}));
}

TEST(ChineseDialogs, EditBoxMenusReadInChinese)
{
    QLineEdit edit;
    edit.setText(QStringLiteral("text"));
    edit.selectAll();
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) items << ReadText(action->text().section(QLatin1Char('\t'), 0, 0));
    }
    EXPECT_EQ(items.join(QLatin1Char('|')).toStdString(), "撤消|重做|剪切|复制|粘贴|删除|全选");
}

TEST(ChineseDialogs, BrowserPaneMenusReadInChinese)
{
    QWebEngineProfile offTheRecord;
    QWebEnginePage page(&offTheRecord);
    EXPECT_EQ(ReadText(page.action(QWebEnginePage::Back)->text()).toStdString(), "后退");
    EXPECT_EQ(ReadText(page.action(QWebEnginePage::Copy)->text()).toStdString(), "复制");
}

enum class Box { Message, Input };
enum class Owner { OnScreen, Hidden, None };

// Opens the box with `owner` as its owner and gives the middle of the box
// as it came up on the screen.
QPoint MiddleOfBoxAsShown(Box box, QWidget* owner)
{
    OwnerScope scope(owner);
    QPoint middle(-1, -1);
    OnNextDialog([&middle](QWidget* dialog) {
        if (QTest::qWaitForWindowExposed(dialog)) middle = dialog->frameGeometry().center();
        dialog->close();
    });
    if (box == Box::Message) {
        platform::ShowMessageBox(platform::GbkFromUtf8("确定要退出吗？"), platform::GbkFromUtf8("提示"),
                                 platform::kMbYesNo | platform::kMbIconQuestion);
    } else {
        platform::Text entered;
        platform::ShowInputBox(platform::GbkFromUtf8("标题"), platform::GbkFromUtf8("提示"), entered);
    }
    return middle;
}

TEST(ChineseDialogs, BoxesOpenCentredOverTheirOwnerOnScreenElseOnTheScreen)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("owner"));
    window.setGeometry(120, 90, 700, 500);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* what;
        Box box;
        Owner owner;
    } cases[] = {
        {"a message box over its owner", Box::Message, Owner::OnScreen},
        {"an input box over its owner", Box::Input, Owner::OnScreen},
        {"a message box whose owner is hidden (the window in the tray)", Box::Message, Owner::Hidden},
        {"an input box whose owner is hidden", Box::Input, Owner::Hidden},
        {"a message box without an owner", Box::Message, Owner::None},
        {"an input box without an owner", Box::Input, Owner::None},
    };
    for (const auto& c : cases) {
        QWidget* owner = nullptr;
        QPoint expected = free.center();
        if (c.owner == Owner::OnScreen) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            expected = window.frameGeometry().center();
            owner = &window;
        } else {
            window.hide();
            if (c.owner == Owner::Hidden) owner = &window;
        }
        const QPoint middle = MiddleOfBoxAsShown(c.box, owner);
        EXPECT_LE((middle - expected).manhattanLength(), 2)
            << c.what << ": middle at " << middle.x() << "," << middle.y() << ", expected " << expected.x()
            << "," << expected.y();
    }
}

}  // namespace
