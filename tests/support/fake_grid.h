#pragma once
// The grid control without a window: a grid store whose visibility is a flag.
#include "common/grid_columns.h"
#include "platform/grid.h"

namespace test_support {

class FakeGrid : public platform::Grid {
public:
    FakeGrid() : platform::Grid(kGridColumnCount) {}
    explicit FakeGrid(int columnCount) : platform::Grid(columnCount) {}
    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() const override { return visible_; }

private:
    bool visible_ = false;
};

}  // namespace test_support
