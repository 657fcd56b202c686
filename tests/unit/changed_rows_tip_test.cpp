// The tray tip of a signed-in seller: the seller's name, and the number of
// rows whose status word changed while there are any.
#include "tracking/changed_rows.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/program_values.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fake_grid.h"

namespace {

using platform::GbkFromUtf8;

// A count of zero leaves the bare name; any other count is appended in full-width parentheses as
// written, so 120 shows as "120" with no padding or cap.
TEST(TrayTipOfSeller, AddsTheNumberOfChangedRowsInFullWidthParentheses)
{
    const struct {
        const char* seller;
        int changed;
        const char* tip;
    } cases[] = {
        {"演示小店", 0, "演示小店"},
        {"演示小店", 1, "演示小店（1 条更新）"},
        {"seller", 3, "seller（3 条更新）"},
        {"seller", 120, "seller（120 条更新）"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrayTipOfSeller(GbkFromUtf8(c.seller), c.changed), GbkFromUtf8(c.tip)) << c.tip;
}

// Four rows are made so that rows 1, 2 and 4 can be marked by id, and the grid and tray are hooked
// into the program globals. The tip starts as "Dorvan" so a test can see whether it was rewritten.
class ChangedRowsInTrayTip : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::InstallFakePlatform();
        for (int i = 0; i < 4; ++i) grid_.AppendRow();
        高级表格1 = &grid_;
        托盘图标1 = &tray_;
        tray_.SetTip("Dorvan");
    }
    void TearDown() override
    {
        高级表格1 = nullptr;
        托盘图标1 = nullptr;
        sellerNick.clear();
    }

    test_support::FakeGrid grid_;
    test_support::RecordingTrayIcon tray_;
};

// With no sellerNick the tip is left alone, and a mark set afterwards does not rewrite it either.
TEST_F(ChangedRowsInTrayTip, BeforeSignInTheTipStaysTheProducts)
{
    ShowChangedRowsInTrayTip();
    grid_.MarkChangedOfId(grid_.IdOfRow(1));
    EXPECT_EQ(tray_.Tip(), "Dorvan");
}

TEST_F(ChangedRowsInTrayTip, FollowsTheMarksSetByALookupAndTakenByTheSeller)
{
    sellerNick = GbkFromUtf8("演示小店");
    // A mark set before ShowChangedRowsInTrayTip is called is already in the first tip.
    grid_.MarkChangedOfId(grid_.IdOfRow(4));  // before the start of work's tip
    ShowChangedRowsInTrayTip();
    EXPECT_EQ(tray_.Tip(), GbkFromUtf8("演示小店（1 条更新）"));

    // Marks set from another thread reach the tip as well; the join makes both marks land before
    // the check.
    std::thread lookup([&] {
        grid_.MarkChangedOfId(grid_.IdOfRow(1));
        grid_.MarkChangedOfId(grid_.IdOfRow(2));
    });
    lookup.join();
    EXPECT_EQ(tray_.Tip(), GbkFromUtf8("演示小店（3 条更新）"));

    // Only moving the cursor onto a marked row does not take its mark, so the count stays at 3.
    grid_.SetCurrentCellOfId(grid_.IdOfRow(2), 1);  // the update notice's cursor
    EXPECT_EQ(tray_.Tip(), GbkFromUtf8("演示小店（3 条更新）"));
    // Selecting row 2's cell takes its mark (3 to 2). Deleting row 4 and unmarking row 1 then
    // leaves none, so the parentheses go.
    grid_.SelectCells(2, 0, 0);
    EXPECT_EQ(tray_.Tip(), GbkFromUtf8("演示小店（2 条更新）"));
    grid_.DeleteRow(4);
    grid_.UnmarkChanged(1);
    EXPECT_EQ(tray_.Tip(), GbkFromUtf8("演示小店"));
}

}  // namespace
