// Showing the main window again (the tray's way back, and the call of a copy
// refused for the same seller) brings it to the front, wherever it was:
// hidden to the tray, minimised, or behind another window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

#include "common/show_main_window.h"
#include "main_window_sandbox.h"
#include "shell/ui/main_window.h"

namespace {

class MainWindowFront : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.Enter("dorvan-main-window-front"));
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override
    {
        cover_.reset();
        window_.reset();
        sandbox_.Leave();
    }

    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QWidget> cover_;
};

TEST_F(MainWindowFront, ShowingItAgainMakesItTheActiveWindowInItsPlaceWhereverItWas)
{
    const struct {
        const char* where;
        std::function<void()> putAway;
    } cases[] = {
        {"hidden to the tray", [&] { window_->SetVisible(false); }},
        {"minimised", [&] { window_->showMinimized(); }},
        {"behind another window",
         [&] {
             cover_ = std::make_unique<QWidget>();
             cover_->setGeometry(window_->geometry());
             cover_->show();
             cover_->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(cover_.get()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QPoint place = window_->pos();
        c.putAway();
        QApplication::processEvents();

        ShowMainWindow();
        EXPECT_TRUE(window_->isVisible());
        EXPECT_FALSE(window_->isMinimized());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        EXPECT_EQ(window_->pos(), place);
        cover_.reset();
    }
}

}  // namespace
