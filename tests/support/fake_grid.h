#pragma once
// The grid control without a window: a grid store whose visibility is a flag.
#include "platform/grid.h"

namespace test_support {

class FakeGrid : public platform::Grid {
public:
    using platform::Grid::Grid;
    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() const override { return visible_; }

private:
    bool visible_ = false;
};

}  // namespace test_support
