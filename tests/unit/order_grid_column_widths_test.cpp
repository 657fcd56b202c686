// The widths the seller drags the order grid's columns to, kept in the
// current user's registry and given back after the program's own widths,
// without a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "platform/registry.h"
#include "shell/order_grid_column_widths.h"
#include "shell/set_up_order_grid_columns.h"
#include "tests/support/fake_grid.h"
#include "tests/support/scratch_folder.h"

namespace {

using platform::RegistryHive;

const platform::Text kOrderGridKey = "Software\\Dorvan\\OrderGrid";

platform::Text ValueName(int column)
{
    return "Column" + std::to_string(column) + "Width";
}

class OrderGridColumnWidths : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registry_.Made());
        高级表格1 = &grid_;
    }

    void TearDown() override { 高级表格1 = nullptr; }

    const test_support::ScratchRegistry registry_{"column_widths_test"};
    test_support::FakeGrid grid_{kGridColumnCount};
};

TEST_F(OrderGridColumnWidths, OnlyUsableWidthsOfShownColumnsAreKept)
{
    const struct {
        int column;
        int width;
        bool kept;
    } cases[] = {
        {0, 260, true}, {6, 1, true},     {5, 4096, true}, {2, 90, false},   {3, 0, false},
        {4, -5, false}, {1, 4097, false}, {7, 100, false}, {-1, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column) + ", width " + std::to_string(c.width));
        KeepDraggedColumnWidth(c.column, c.width);
        const std::optional<std::uint32_t> kept =
            platform::RegistryReadDword(RegistryHive::CurrentUser, kOrderGridKey, ValueName(c.column));
        EXPECT_EQ(kept, c.kept ? std::optional<std::uint32_t>(c.width) : std::nullopt);
    }
}

TEST_F(OrderGridColumnWidths, KeptWidthsFollowTheProgramsOwnAtStart)
{
    KeepDraggedColumnWidth(0, 260);
    KeepDraggedColumnWidth(6, 380);
    KeepDraggedColumnWidth(0, 300);  // the latest counts
    // A column narrower than 20 pixels is as good as hidden: the program's
    // width comes back instead.
    KeepDraggedColumnWidth(1, 19);
    KeepDraggedColumnWidth(3, 20);
    // Left by someone else: column 2 stays hidden, an unusable width is passed over.
    ASSERT_TRUE(platform::RegistryWriteDword(RegistryHive::CurrentUser, kOrderGridKey, ValueName(2), 90));
    ASSERT_TRUE(platform::RegistryWriteDword(RegistryHive::CurrentUser, kOrderGridKey, ValueName(4), 0));
    ASSERT_TRUE(
        platform::RegistryWriteDword(RegistryHive::CurrentUser, kOrderGridKey, ValueName(5), 0xFFFFFFFFu));

    SetUpOrderGridColumns();

    const int expected[7] = {300, 150, 0, 20, 60, 140, 380};
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(grid_.ColumnWidth(column), expected[column]) << column;
}

TEST_F(OrderGridColumnWidths, WithoutAGridNothingIsRestored)
{
    高级表格1 = nullptr;
    KeepDraggedColumnWidth(0, 260);
    RestoreDraggedColumnWidths();
    EXPECT_EQ(grid_.ColumnWidth(0), test_support::FakeGrid(kGridColumnCount).ColumnWidth(0));
}

}  // namespace
