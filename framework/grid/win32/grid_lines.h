#pragma once

#include <vector>

#include "framework/grid/grid_view.h"

namespace framework::grid {

// One line of the grid window's list: a row of the view as drawn (a data row, a group row or a
// group footer) or the preview line under a data row.
struct GridLine {
  int display_row = -1;  // into TGridView::DisplayRows()
  int view_row = -1;     // the view's row index; -1 for group footers and previews
  bool preview = false;
  bool filter_row = false;  // the filter row above the rows (view_row and display_row -1)
};

struct GridLines {
  std::vector<GridLine> lines;
  std::vector<int> line_of_row;  // by the view's row index
};

// The lines the list shows for the view: its display rows, each data row followed by its
// preview line while the preview is on.
GridLines BuildGridLines(const TGridView& view);

}  // namespace framework::grid
