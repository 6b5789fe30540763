#pragma once

#include <cstdint>
#include <string>

// The small value types of the grid view model: kinds of column values, alignments, sort
// orders, the view's display modes and the named content styles.
namespace framework::grid {

// What a column's values are: it decides the display text, the sort order and the search.
enum class TValueKind { vkText, vkDate, vkCurrency, vkNumber, vkDuration };

// A column's horizontal alignment; the values are the header menu's tags.
enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

enum class TcxDataSortOrder { soNone, soAscending, soDescending };

enum class TcxGridGroupFootersMode { gfInvisible, gfVisibleWhenExpanded, gfAlwaysVisible };

enum class TcxGridLines { glBoth, glNone, glHorizontal, glVertical };

enum class TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };

// Where a cell's text lies: this far from each side of the cell, and in the first column
// indented this far for each grouping level.
inline constexpr int kGridCellTextMargin = 3;
inline constexpr int kGridLevelIndent = 16;

// The unit of a stored duration.
enum TcxDurationEditValuePrecision : uint8_t { vpSeconds = 0, vpMinutes = 1, vpHours = 2 };

// A content style component: its name (looked up on the owner) and its colours (0x00BBGGRR).
struct TcxStyle {
  std::string name;
  uint32_t color = 0xFFFFFF;
  uint32_t text_color = 0;
};

}  // namespace framework::grid
