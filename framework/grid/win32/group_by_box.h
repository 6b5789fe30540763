#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/grid/grid_view.h"

namespace framework::grid {

// A grouped column's button in the group-by box.
struct GroupByBoxItem {
  TGridColumn* column;
  RECT bounds;
};

// The group-by box's buttons in `bounds`, in grouping order, sized to their captions in the
// font selected into `dc`.
std::vector<GroupByBoxItem> GroupByBoxLayout(HDC dc, const RECT& bounds, const TGridView& view);
// The same buttons' bounds, for grouped columns with these captions (UTF-8), in grouping order.
std::vector<RECT> GroupByBoxButtons(HDC dc, const RECT& bounds,
                                    const std::vector<std::string>& captions);

// The group index a column dropped at `x` takes: the number of the other grouped columns whose
// button's middle lies left of `x` (`dragged` itself, grouped or not, does not count).
int GroupByBoxDropIndex(const std::vector<GroupByBoxItem>& items, const TGridColumn* dragged,
                        int x);

}  // namespace framework::grid
