/*
 * Answers how many text lines a data row needs and places a column among the displayed ones.
 * RecordLineCount wraps each visible column's text through CellTextLines, which takes its limit
 * from CellTextWidth and its measure from TextWidth, and keeps the largest count. That count stays
 * in record_lines_ until Rebuild clears it.
 */
#include <algorithm>

#include "framework/grid/cell_text_wrap.h"
#include "framework/grid/grid_view.h"

// The column order and the lines of the data rows with cell auto height.
namespace framework::grid {

// The position counts the columns left after this one is taken out: moving A to 2 in A B C D gives
// B C A D. Positions past the end put it last.
void TGridView::MoveColumn(TGridColumn& column, int position) {
  const auto found = std::find(display_columns_.begin(), display_columns_.end(), &column);
  if (found == display_columns_.end()) return;
  display_columns_.erase(found);
  position = std::clamp(position, 0, static_cast<int>(display_columns_.size()));
  display_columns_.insert(display_columns_.begin() + position, &column);
  ColumnChanged(column);
}

// Without a measuring callback, "é" is two bytes but one character, so it gets 7 pixels, not 14.
int TGridView::TextWidth(const std::string& text) const {
  if (measure_text_) return measure_text_(text);
  // Seven pixels a character; UTF-8 continuation bytes are no characters.
  const auto characters =
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
  return static_cast<int>(characters) * 7;
}

int TGridView::CellTextWidth(const TGridColumn& column) const {
  int width = column.Width() - 2 * kGridCellTextMargin;
  const auto first = std::find_if(display_columns_.begin(), display_columns_.end(),
                                  [](const TGridColumn* shown) { return shown->Visible(); });
  // The first visible column gives up one indent per grouped column.
  if (first != display_columns_.end() && *first == &column) {
    width -= GroupedColumnCount() * kGridLevelIndent;
  }
  return std::max(width, 1);
}

std::vector<std::string> TGridView::CellTextLines(int record, const TGridColumn& column) const {
  std::string text = DisplayText(record, column);
  if (!cell_auto_height_) return {std::move(text)};
  return WrapCellText(text, CellTextWidth(column),
                      [this](const std::string& line) { return TextWidth(line); });
}

int TGridView::RecordLineCount(int record) const {
  if (!cell_auto_height_ || record < 0 || record >= RecordCount()) return 1;
  if (record_lines_.size() != records_.size()) record_lines_.assign(records_.size(), 0);
  int& lines = record_lines_[record];
  // Zero marks a record not yet measured, since a measured one has at least one line.
  if (lines == 0) {
    lines = 1;
    for (const TGridColumn* column : display_columns_) {
      if (!column->Visible()) continue;
      lines = std::max(lines, static_cast<int>(CellTextLines(record, *column).size()));
    }
  }
  return lines;
}

}  // namespace framework::grid
