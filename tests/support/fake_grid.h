#pragma once
// The grid control without a window: a grid store whose visibility is a flag,
// and a view filter that hides the rows a test names.
#include <set>

#include "common/grid_columns.h"
#include "platform/grid.h"

namespace test_support {

class FakeGrid : public platform::Grid {
public:
    FakeGrid() : platform::Grid(kGridColumnCount) {}
    explicit FakeGrid(int columnCount) : platform::Grid(columnCount) {}
    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() const override { return visible_; }

    // Rows the view's filter hides, by identity, until ShowEveryRow.
    void HideRowOfId(platform::RowId id) { hidden_.insert(id); }
    bool ShowsRow(int row) const override { return Grid::ShowsRow(row) && hidden_.count(IdOfRow(row)) == 0; }
    void ShowEveryRow() override { hidden_.clear(); }

private:
    bool visible_ = false;
    std::set<platform::RowId> hidden_;
};

}  // namespace test_support
