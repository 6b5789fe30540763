#pragma once

#include <windows.h>

#include <vector>

#include "framework/grid/grid_view.h"
#include "framework/grid/win32/grid_lines.h"

namespace framework::grid {

// Where the cells of a line lie: each shown column's left and right edge in the list's client
// coordinates.
struct GridCellEdges {
  TGridColumn* column;
  int left;
  int right;
};

// Draws one line of the grid in `bounds`: a data row (odd-row style, selection and focus, grid
// lines), a group row (its level's indent, expand sign, caption, value and count), a group
// footer (the group's summaries under their columns) or the preview line (the preview column's
// text across the row).
void PaintGridLine(HDC dc, const RECT& bounds, const TGridView& view, const GridLine& line,
                   const std::vector<GridCellEdges>& cells, bool focused_window);

// Draws the footer strip: each column's footer summary under it.
void PaintGridFooter(HDC dc, const RECT& bounds, const TGridView& view,
                     const std::vector<GridCellEdges>& cells);

// Draws the group-by box: the grouped columns' captions, in grouping order.
void PaintGroupByBox(HDC dc, const RECT& bounds, const TGridView& view);

}  // namespace framework::grid
