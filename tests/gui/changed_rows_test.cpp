// Rows whose status word changed, on the main window: bold through the
// update notice's cursor until the seller finds, clicks or opens the menu
// on them, and counted in the tray icon's tip meanwhile.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <memory>
#include <string>
#include <thread>

#include "common/program_values.h"
#include "main_window_sandbox.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/text.h"
#include "shell/ui/main_window.h"
#include "tests/support/utf8_text.h"
#include "tracking/changed_rows.h"

namespace {

using test_support::U;

class ChangedRowsOnMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.Enter("changed_rows"));
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);
        const char* const rows[][7] = {
            {"2001", "买家甲", "LP1", "圆通速递 YT1", "派件中", "2024-05-01 08:00:00", "派送中"},
            {"2002", "买家乙", "LP2", "中通快递 ZT2", "已签收", "2024-05-01 09:00:00", "已签收"},
            {"2003", "买家丙", "LP3", "韵达快递 YD3", "运送中", "2024-05-01 10:00:00", "运输中"},
            {"2004", "买家丁", "LP4", "申通快递 ST4", "已发货", "2024-05-01 11:00:00", "已揽收"},
        };
        for (const auto& row : rows) gui_test::AppendOrderRow(row);
        高级表格1->SetVisible(true);
        for (platform::Control* control :
             {static_cast<platform::Control*>(标签3), static_cast<platform::Control*>(编辑框1), 超级按钮3}) {
            control->SetVisible(true);
        }
        // As the start of work dresses the window for the seller.
        sellerNick = platform::GbkFromUtf8("演示小店");
        ShowChangedRowsInTrayTip();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        if (window_) window_->SystemMenu()->hide();
        sellerNick.clear();
        window_.reset();
        sandbox_.Leave();
    }

    platform::qt::QtGrid* View() const { return window_->高级表格1(); }
    QPoint CentreOf(int row, int column) const
    {
        return View()->visualRect(View()->model()->index(row - 1, column)).center();
    }
    bool Bold(int row) const
    {
        return View()->model()->index(row - 1, 0).data(Qt::FontRole).value<QFont>().bold();
    }
    // What the desktop shows when the mouse rests on the tray icon.
    QString TrayTip() const { return window_->托盘图标1()->Object()->toolTip(); }
    bool TrayTipBecomes(const char* utf8) const
    {
        return QTest::qWaitFor([&] { return TrayTip() == U(utf8); }, 3000);
    }

    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(ChangedRowsOnMainWindow, StayBoldThroughTheNoticeUntilTheSellerChoosesThemAndTheTrayTipCountsThem)
{
    EXPECT_EQ(TrayTip(), U("演示小店"));
    // A refresh's lookups mark rows 1, 3 and 4; the last notice puts the
    // cursor on row 4.
    std::thread lookups([] {
        for (int row : {1, 3, 4}) 高级表格1->MarkChangedOfId(高级表格1->IdOfRow(row));
        高级表格1->SetCurrentCellOfId(高级表格1->IdOfRow(4), 1);
    });
    lookups.join();
    ASSERT_TRUE(TrayTipBecomes("演示小店（3 条更新）"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return 高级表格1->CurrentRow() == 4; }, 3000));
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(Bold(row), row != 2) << row;

    // Found by the order search.
    window_->编辑框1()->clear();
    QTest::keyClicks(window_->编辑框1(), "2003");
    QTest::keyClick(window_->编辑框1(), Qt::Key_Return);
    EXPECT_FALSE(Bold(3));
    EXPECT_TRUE(TrayTipBecomes("演示小店（2 条更新）"));

    // The row menu "系统" opened on it with the right button.
    QTest::mouseClick(View()->viewport(), Qt::RightButton, {}, CentreOf(1, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->SystemMenu()->isVisible(); }, 3000));
    window_->SystemMenu()->hide();
    EXPECT_FALSE(Bold(1));
    EXPECT_TRUE(TrayTipBecomes("演示小店（1 条更新）"));

    // Clicked.
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CentreOf(4, 5));
    EXPECT_FALSE(Bold(4));
    EXPECT_TRUE(TrayTipBecomes("演示小店"));
}

}  // namespace
