/*
 * Flattens the view's display rows into the list's lines and records at which line each view row
 * starts.
 */
#include "framework/grid/win32/grid_lines.h"

namespace framework::grid {

GridLines BuildGridLines(const TGridView& view) {
  const bool preview = view.PreviewVisible() && view.PreviewColumn() != nullptr;
  const std::vector<TGridRow>& rows = view.DisplayRows();
  GridLines result;
  std::vector<GridLine>& lines = result.lines;
  lines.reserve(rows.size() * (preview ? 2 : 1));
  result.line_of_row.reserve(rows.size());
  int view_row = 0;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (rows[i].kind == TGridRowKind::rkGroupFooter) {
      lines.push_back({i, -1, false});
      continue;
    }
    // With the preview on, a group row, a data row of three lines and a group footer give six
    // lines, and line_of_row is {0, 1}: footers and previews have no view row index.
    result.line_of_row.push_back(static_cast<int>(lines.size()));
    const int parts =
        rows[i].kind == TGridRowKind::rkData ? view.RecordLineCount(rows[i].record) : 1;
    for (int part = 0; part < parts; ++part) lines.push_back({i, view_row, false, part, parts});
    if (preview && rows[i].kind == TGridRowKind::rkData) lines.push_back({i, -1, true});
    ++view_row;
  }
  return result;
}

}  // namespace framework::grid
