// The tray menu "托盘" of the main window, worked with the keyboard as a
// seller works it: its third entry "维护代码" opens the code maintenance
// window over the main window once a seller has signed in, and before that
// only says why not.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>

#include "common/program_values.h"
#include "common/status_dictionary.h"
#include "dictionary/dictionary_texts.h"
#include "dictionary/ui/code_maintenance_window.h"
#include "main_window_sandbox.h"
#include "platform/program_dir.h"
#include "platform/qt/qt_status_bar.h"
#include "shell/ui/main_window.h"
#include "tests/support/utf8_text.h"

namespace {

using test_support::U;

// A main window whose program directory is a scratch folder with the
// default dictionary.
class TrayMenuOnMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.Enter("tray_menu"));
        platform::SetProgramDirectory(sandbox_.Folder().string());
        SeedStatusDictionary();
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override
    {
        sellerNick.clear();
        if (window_) window_->TrayMenu()->hide();
        window_.reset();
        platform::SetProgramDirectory("");
        sandbox_.Leave();
    }

    // Pops the tray menu up, moves down `downs` entries (separators are
    // skipped) and presses Enter on the entry reached, whose caption is
    // given back. A modal window the entry opens is seen by `onModal` and
    // closed with Escape.
    QString ChooseTrayMenuEntry(int downs, const std::function<void(QWidget*)>& onModal)
    {
        QMenu* menu = window_->TrayMenu();
        menu->popup(window_->mapToGlobal(QPoint(300, 300)));
        if (!QTest::qWaitForWindowExposed(menu)) return QString();
        for (int i = 0; i < downs; ++i) QTest::keyClick(menu, Qt::Key_Down);
        const QString chosen = menu->activeAction() != nullptr ? menu->activeAction()->text() : QString();

        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&watch, &onModal] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) return;
            watch.stop();
            onModal(modal);
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        watch.start(10);
        QTest::keyClick(menu, Qt::Key_Return);
        watch.stop();
        return chosen;
    }

    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(TrayMenuOnMainWindow, MaintainCodesOpensTheCodeMaintenanceWindowOnceSignedIn)
{
    const struct {
        const char* what;
        const char* seller;
        bool opens;
        const char* status;  // part 1 of the status bar afterwards
    } cases[] = {
        {"signed in", "seller", true, "status before the menu"},
        {"before sign-in", "", false, "只有登录了才能管理代码信息"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sellerNick = c.seller;
        window_->状态条1()->SetPartText(platform::kMessagePart, "status before the menu");
        CodeMaintenanceWindow* opened = nullptr;
        QWidget* owner = nullptr;
        QString title;
        int rows = 0;

        const QString chosen = ChooseTrayMenuEntry(2, [&](QWidget* modal) {
            opened = qobject_cast<CodeMaintenanceWindow*>(modal);
            if (opened == nullptr) return;
            owner = opened->parentWidget();
            title = opened->windowTitle();
            rows = opened->超级列表框1()->topLevelItemCount();
        });

        EXPECT_EQ(chosen, U("维护代码"));
        EXPECT_EQ(opened != nullptr, c.opens);
        if (c.opens) {
            EXPECT_EQ(owner, window_.get());
            EXPECT_EQ(title, U("物流代码维护"));
            EXPECT_EQ(rows, 21);  // the default dictionary
        }
        EXPECT_EQ(platform::Utf8FromGbk(window_->状态条1()->PartText(platform::kMessagePart)), c.status);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(window_->TrayMenu()->isVisible());
    }
}

}  // namespace
