#pragma once

#include <vector>

#include "framework/grid/grid_view.h"

namespace framework::grid {

// One line of the grid window's list: a row of the view as drawn (a data row, a group row or a
// group footer), one of the lines of a data row of several (cell auto height), or the preview
// line under a data row.
struct GridLine {
  int display_row = -1;  // into TGridView::DisplayRows()
  int view_row = -1;     // the view's row index; -1 for group footers and previews
  bool preview = false;
  int part = 0;             // which of its row's lines
  int parts = 1;            // how many lines its row has
  bool filter_row = false;  // the filter row above the rows (view_row and display_row -1)
};

struct GridLines {
  std::vector<GridLine> lines;
  std::vector<int> line_of_row;  // by the view's row index: its first line
};

// The lines the list shows for the view: its display rows, a data row as many lines as the view
// counts for it, followed by its preview line while the preview is on.
GridLines BuildGridLines(const TGridView& view);

}  // namespace framework::grid
