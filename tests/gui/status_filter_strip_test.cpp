// The status filter above the order grid: labels with live counts, the rows
// a chosen entry shows (with its orders' main rows for context), changes
// that add rows but never take one away, the current row, and the entry
// kept for the next start.
#include "shell/ui/status_filter_strip.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/grid_columns.h"
#include "common/status_words.h"
#include "common/texts.h"
#include "platform/qt/grid_view_model.h"
#include "platform/qt/qt_grid.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "tests/support/utf8_text.h"

namespace {

using platform::GbkFromUtf8;
using test_support::U;

class StatusFilterStripTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvan-filter-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        platform::SetRegistryFiles(folder_ + "/hkcu.ini", folder_ + "/hklm.ini");
        Open();
    }

    void TearDown() override
    {
        Close();
        platform::SetRegistryFiles("", "");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // A window with the grid and the strip above it, as a start makes them.
    void Open()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(1200, 700);
        grid_ = new platform::qt::QtGrid(kGridColumnCount, window_.get());
        for (const GridColumnInfo& column : kGridColumns) {
            grid_->SetCell(0, column.column, *column.title);
            grid_->SetColumnWidth(column.column, column.width);
        }
        grid_->setGeometry(0, 40, 1200, 660);
        strip_ = new StatusFilterStrip(grid_, window_.get());
        strip_->setGeometry(0, 0, 1200, 40);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    void Close()
    {
        window_.reset();
        grid_ = nullptr;
        strip_ = nullptr;
    }

    // A row at the bottom: an order's main row, or with `mainRow` a further
    // parcel of that order ("同上" in its first two cells).
    int AddRow(const char* order, const platform::Text& word, int mainRow = -1)
    {
        const int row = grid_->AppendRow();
        grid_->SetCell(row, kOrderNumberColumn, mainRow < 0 ? std::string(order) : GbkFromUtf8("同上"));
        grid_->SetCell(row, kBuyerColumn, mainRow < 0 ? GbkFromUtf8("买家") : GbkFromUtf8("同上"));
        grid_->SetCell(row, kLogisticsNumberColumn, std::string("LP") + order);
        grid_->SetCell(row, kStatusColumn, word);
        if (mainRow >= 0) grid_->SetMainRowOfId(grid_->IdOfRow(row), grid_->IdOfRow(mainRow));
        return row;
    }

    // The store rows the view shows, top to bottom, by their logistics numbers.
    std::vector<std::string> ShownRows()
    {
        QApplication::processEvents();
        std::vector<std::string> shown;
        platform::qt::GridViewModel* rows = grid_->ViewRows();
        for (int viewRow = 0; viewRow < rows->rowCount(); ++viewRow)
            shown.push_back(grid_->Cell(rows->StoreRowOfViewRow(viewRow), kLogisticsNumberColumn));
        return shown;
    }

    // The rows shown once changes have reached the view: rows that come to
    // match join it a moment later.
    std::vector<std::string> ShownRowsBecoming(const std::vector<std::string>& expected)
    {
        // The comparison that follows tells what the view shows instead.
        static_cast<void>(QTest::qWaitFor([&] { return ShownRows() == expected; }, 3000));
        return ShownRows();
    }

    bool Italic(int storeRow)
    {
        const QModelIndex index = grid_->ViewRows()->ViewIndex(storeRow, kWaybillColumn);
        return index.data(Qt::FontRole).value<QFont>().italic();
    }

    QString Label(int code) { return strip_->Tabs()->tabText(code); }

    std::string folder_;
    std::unique_ptr<QWidget> window_;
    platform::qt::QtGrid* grid_ = nullptr;
    StatusFilterStrip* strip_ = nullptr;
};

constexpr int kDeliveringEntry = 5;
constexpr int kRefusedEntry = 6;

TEST_F(StatusFilterStripTest, EachLabelCountsTheRowsItsEntryMatchesAndAnEmptyEntryIsOnlyGreyed)
{
    const int signedRow = AddRow("1", texts::kSigned);
    AddRow("2", texts::kDelivering);
    AddRow("2b", texts::kDelivering, 2);
    const int overdue = AddRow("3", texts::kInTransit);
    grid_->SetBackground(overdue, 0, kLastGridColumn, status_colours::kOverdue);
    AddRow("4", platform::Text());
    grid_->MarkChangedOfId(grid_->IdOfRow(signedRow));

    const auto& counts = strip_->Counts();

    EXPECT_EQ(counts[0], 5);
    const std::vector<QString> labels = {
        U("全部 5"),   U("已签收 1"), U("代签收 0"),      U("已发货 0"), U("中转仓 0"), U("派件中 2"),
        U("已拒签 0"), U("运送中 1"), U("超2天未更新 1"), U("有更新 1"), U("未查询 1"),
    };
    ASSERT_EQ(strip_->Tabs()->count(), static_cast<int>(labels.size()));
    const QColor greyed = strip_->palette().color(QPalette::Disabled, QPalette::WindowText);
    for (int code = 0; code < strip_->Tabs()->count(); ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Label(code), labels[static_cast<size_t>(code)]);
        EXPECT_EQ(strip_->Tabs()->tabTextColor(code) == greyed,
                  labels[static_cast<size_t>(code)].endsWith(" 0"));
        EXPECT_TRUE(strip_->Tabs()->isTabEnabled(code));
    }

    // A greyed entry is chosen like any other: it shows no row.
    strip_->Choose(kRefusedEntry);
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_EQ(grid_->CurrentRow(), -1);
}

TEST_F(StatusFilterStripTest, AMatchingFurtherParcelShowsItsOrdersMainRowInItalics)
{
    const int signedMain = AddRow("10", texts::kSigned);
    AddRow("10b", texts::kDelivering, signedMain);
    const int deliveringMain = AddRow("11", texts::kDelivering);
    AddRow("11b", texts::kDelivering, deliveringMain);
    AddRow("12", texts::kInTransit);

    strip_->Choose(kDeliveringEntry);

    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"LP10", "LP10b", "LP11", "LP11b"}));
    EXPECT_TRUE(Italic(signedMain));
    for (int row : {2, 3, 4}) EXPECT_FALSE(Italic(row)) << row;
    // The colours stay the row's own.
    EXPECT_EQ(grid_->ViewRows()->ViewIndex(signedMain, 0).data(Qt::DisplayRole).toString(), U("10"));

    strip_->Choose(0);
    EXPECT_EQ(ShownRows().size(), 5u);
    EXPECT_FALSE(Italic(signedMain));
}

TEST_F(StatusFilterStripTest, RowsThatComeToMatchJoinAndRowsThatStopMatchingStayUntilChosenAgain)
{
    AddRow("20", texts::kDelivering);
    const int later = AddRow("21", texts::kInTransit);
    strip_->Choose(kDeliveringEntry);
    ASSERT_EQ(ShownRows(), (std::vector<std::string>{"LP20"}));

    // A lookup moves one row to the entry's word and another away from it;
    // a new order arrives that matches, with a further parcel that matches
    // under a main row that does not.
    grid_->SetCell(later, kStatusColumn, texts::kDelivering);
    grid_->SetCell(1, kStatusColumn, texts::kSigned);
    const int newMain = AddRow("22", texts::kShipped);
    AddRow("22b", texts::kDelivering, newMain);

    const std::vector<std::string> joined = {"LP20", "LP21", "LP22", "LP22b"};
    EXPECT_EQ(ShownRowsBecoming(joined), joined);
    EXPECT_TRUE(Italic(newMain));
    strip_->Counts();
    EXPECT_EQ(Label(kDeliveringEntry), U("派件中 2"));
    EXPECT_EQ(Label(1), U("已签收 1"));

    // Choosing the chosen entry again shows what matches now.
    QTest::mouseClick(strip_->Tabs(), Qt::LeftButton, {}, strip_->Tabs()->tabRect(kDeliveringEntry).center());
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"LP21", "LP22", "LP22b"}));
}

TEST_F(StatusFilterStripTest, TheCurrentRowStaysWhenShownElseTheFirstShownRowTakesItsPlace)
{
    AddRow("30", texts::kSigned);
    const int delivering = AddRow("31", texts::kDelivering);
    AddRow("32", texts::kSigned);
    grid_->SetCurrentCell(delivering, kStatusColumn);

    strip_->Choose(kDeliveringEntry);
    EXPECT_EQ(grid_->CurrentRow(), delivering);

    strip_->Choose(1);
    EXPECT_EQ(grid_->CurrentRow(), 1);
    EXPECT_EQ(grid_->CurrentColumn(), kStatusColumn);
    EXPECT_EQ(grid_->ViewRows()->StoreRow(grid_->currentIndex()), 1);

    strip_->Choose(kRefusedEntry);
    EXPECT_EQ(grid_->CurrentRow(), -1);
}

TEST_F(StatusFilterStripTest, ARoutineThatMustShowAHiddenRowBringsEveryRowBack)
{
    AddRow("40", texts::kSigned);
    const int hidden = AddRow("41", texts::kInTransit);
    strip_->Choose(1);
    ShownRows();
    ASSERT_FALSE(grid_->ShowsRow(hidden));
    ASSERT_TRUE(grid_->ShowsRow(1));

    grid_->ShowEveryRow();

    EXPECT_EQ(strip_->Chosen(), 0);
    EXPECT_EQ(strip_->Tabs()->currentIndex(), 0);
    EXPECT_TRUE(grid_->ShowsRow(hidden));
}

TEST_F(StatusFilterStripTest, TheChosenEntryComesBackAtTheNextStart)
{
    AddRow("50", texts::kSigned);
    // Chosen with the mouse, as the seller chooses.
    QTest::mouseClick(strip_->Tabs(), Qt::LeftButton, {}, strip_->Tabs()->tabRect(kDeliveringEntry).center());
    ASSERT_EQ(strip_->Chosen(), kDeliveringEntry);
    Close();

    Open();
    EXPECT_EQ(strip_->Chosen(), kDeliveringEntry);
    EXPECT_EQ(strip_->Tabs()->currentIndex(), kDeliveringEntry);
    // Rows of the new start that match join the view; others stay out.
    AddRow("51", texts::kSigned);
    AddRow("52", texts::kDelivering);
    EXPECT_EQ(ShownRowsBecoming({"LP52"}), std::vector<std::string>{"LP52"});

    // A value that names no entry starts with every row.
    Close();
    platform::RegistryWriteDword(platform::RegistryHive::CurrentUser, "Software\\Dorvan\\MainWindow",
                                 "Filter", 11);
    Open();
    EXPECT_EQ(strip_->Chosen(), 0);
}

TEST_F(StatusFilterStripTest, TheStripShowsAndHidesWithTheGrid)
{
    grid_->SetVisible(false);
    EXPECT_FALSE(strip_->isVisible());
    grid_->SetVisible(true);
    EXPECT_TRUE(strip_->isVisible());
}

}  // namespace
