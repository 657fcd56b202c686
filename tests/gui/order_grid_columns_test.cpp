// The order grid's columns on the main window: the program's widths at
// every start, the widths the seller drags kept in the registry stand-in and
// given back at the next start (never for the hidden logistics column), and
// the whole text of a cut cell as its tooltip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/program_values.h"
#include "main_window_sandbox.h"
#include "platform/qt/qt_grid.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "shell/ui/main_window.h"

namespace {

using platform::RegistryHive;

const platform::Text kOrderGridKey = "Software\\Dorvan\\OrderGrid";
const int kProgramWidths[] = {140, 150, 0, 190, 60, 140, 480};

std::optional<std::uint32_t> KeptWidth(int column)
{
    return platform::RegistryReadDword(RegistryHive::CurrentUser, kOrderGridKey,
                                       "Column" + std::to_string(column) + "Width");
}

class OrderGridColumnsOnMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.Enter("order_grid_columns"));
        Start();
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override
    {
        QToolTip::hideText();
        window_.reset();
        sandbox_.Leave();
    }

    // A start of the program: a new main window, its grid shown.
    void Start()
    {
        window_.reset();
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        if (window_ == nullptr) return;
        高级表格1->SetVisible(true);
        QApplication::processEvents();
    }

    platform::qt::QtGrid* View() const { return window_->高级表格1(); }
    QHeaderView* Titles() const { return View()->horizontalHeader(); }

    // Drags the right edge of `column`'s title by `dx` pixels, as the seller does.
    void DragTitleEdge(int column, int dx)
    {
        QWidget* titles = Titles()->viewport();
        const QPoint edge(Titles()->sectionViewportPosition(column) + Titles()->sectionSize(column) - 1,
                          Titles()->height() / 2);
        QTest::mousePress(titles, Qt::LeftButton, {}, edge);
        for (int step = 1; step <= 4; ++step) QTest::mouseMove(titles, edge + QPoint(dx * step / 4, 0));
        QTest::mouseRelease(titles, Qt::LeftButton, {}, edge + QPoint(dx, 0));
    }

    void ExpectWidths(const int (&widths)[7])
    {
        for (int column = 0; column < 7; ++column) {
            SCOPED_TRACE("column " + std::to_string(column));
            EXPECT_EQ(View()->isColumnHidden(column), widths[column] == 0);
            EXPECT_EQ(高级表格1->ColumnWidth(column), widths[column]);
            if (widths[column] > 0 && column < 6) {
                EXPECT_EQ(View()->columnWidth(column), widths[column]);
            }
        }
        // The last column fills what the others leave.
        int others = 0;
        for (int column = 0; column < 6; ++column) others += widths[column];
        EXPECT_EQ(View()->columnWidth(6), std::max(widths[6], View()->viewport()->width() - others));
    }

    // The tooltip shown for a help event over cell (row, column), as plain
    // text; empty when none is shown.
    QString TooltipOfCell(int row, int column)
    {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000)) return "(an old tooltip stays)";
        const QPoint place = View()->visualRect(View()->model()->index(row - 1, column)).center();
        QHelpEvent help(QEvent::ToolTip, place, View()->viewport()->mapToGlobal(place));
        QApplication::sendEvent(View()->viewport(), &help);
        if (!QToolTip::isVisible()) return QString();
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        return shown.toPlainText();
    }

    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(OrderGridColumnsOnMainWindow, ColumnsTheSellerDraggedGetTheirWidthsBackAtTheNextStart)
{
    // The program's own widths, set at every start, are not kept.
    ExpectWidths(kProgramWidths);
    for (int column = 0; column < 7; ++column) EXPECT_FALSE(KeptWidth(column).has_value()) << column;

    DragTitleEdge(0, 120);
    DragTitleEdge(6, -100);
    const int dragged[7] = {260, 150, 0, 190, 60, 140, 380};
    ExpectWidths(dragged);
    EXPECT_EQ(KeptWidth(0), std::optional<std::uint32_t>(260));
    EXPECT_EQ(KeptWidth(6), std::optional<std::uint32_t>(380));
    for (int column : {1, 2, 3, 4, 5}) EXPECT_FALSE(KeptWidth(column).has_value()) << column;

    Start();
    ExpectWidths(dragged);

    // Dragged again: the latest width counts.
    DragTitleEdge(0, 40);
    Start();
    EXPECT_EQ(View()->columnWidth(0), 300);
}

TEST_F(OrderGridColumnsOnMainWindow, TheHiddenColumnAndUnusableKeptWidthsKeepTheProgramsWidths)
{
    // Values as another program or a hand could have left them.
    const struct {
        int column;
        std::uint32_t width;
    } kept[] = {{2, 90}, {3, 0}, {4, 100000}, {5, 0xFFFFFFFFu}, {1, 200}};
    for (const auto& k : kept) {
        ASSERT_TRUE(platform::RegistryWriteDword(RegistryHive::CurrentUser, kOrderGridKey,
                                                 "Column" + std::to_string(k.column) + "Width", k.width));
    }

    Start();

    const int expected[7] = {140, 200, 0, 190, 60, 140, 480};
    ExpectWidths(expected);
}

TEST_F(OrderGridColumnsOnMainWindow, CutOrderNumbersAndMarkersShowTheirWholeTextAsTooltip)
{
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    const char* const order[7] = {"3367506495273710123", "买家甲", "LP1", "圆通速递 YT1", "运送中",
                                  "2024-05-01 08:00:00", "运输中"};
    const char* const continuation[7] = {"同上(同单多个物流编号)", "同上",  "LP2", "顺丰速运 SF2", "运送中",
                                         "2024-05-01 09:00:00",    "运输中"};
    gui_test::AppendOrderRow(order);
    gui_test::AppendOrderRow(continuation);
    QApplication::processEvents();

    EXPECT_EQ(TooltipOfCell(1, 0), QString("3367506495273710123"));
    EXPECT_EQ(TooltipOfCell(2, 0), QString::fromUtf8("同上(同单多个物流编号)"));
    EXPECT_EQ(TooltipOfCell(1, 1), QString());
    EXPECT_EQ(TooltipOfCell(2, 4), QString());

    // Dragged wide enough, the order number fits: no tooltip.
    DragTitleEdge(0, 160);
    EXPECT_EQ(TooltipOfCell(1, 0), QString());
}

}  // namespace
