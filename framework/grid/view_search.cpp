#include "framework/grid/view_search.h"

#include <algorithm>
#include <optional>
#include <string>

#include "framework/data/dataset/date_text.h"
#include "framework/data/dataset/variant_convert.h"
#include "framework/grid/cell_values.h"

namespace framework::grid {

bool MatchesSearchPattern(std::string_view text, std::string_view pattern) {
  const size_t first_percent = pattern.find('%');
  if (first_percent == std::string_view::npos) return text == pattern;
  // The part before the first `%` is the text's start, the part after the last its end; the
  // parts between are found left to right, each at its earliest place after the one before.
  // An earlier place never leaves less room for the rest, so that place is the only one to
  // try: one pass, each segment looked for once, whatever the number of `%`.
  const size_t last_percent = pattern.rfind('%');
  const std::string_view head = pattern.substr(0, first_percent);
  const std::string_view tail = pattern.substr(last_percent + 1);
  if (text.size() < head.size() + tail.size() || !text.starts_with(head) || !text.ends_with(tail)) {
    return false;
  }
  text = text.substr(head.size(), text.size() - head.size() - tail.size());
  std::string_view middle = pattern.substr(first_percent, last_percent - first_percent);
  if (!middle.empty()) middle.remove_prefix(1);  // past the first `%`
  while (!middle.empty()) {
    const size_t percent = middle.find('%');
    const std::string_view segment = middle.substr(0, percent);
    if (!segment.empty()) {
      const size_t found = text.find(segment);
      if (found == std::string_view::npos) return false;
      text.remove_prefix(found + segment.size());
    }
    if (percent == std::string_view::npos) break;
    middle.remove_prefix(percent + 1);
  }
  return true;
}

int PosCharFrom(std::string_view s, char c, int start) {
  int from = std::max(start, 1);
  if (s.empty() || static_cast<int>(s.size()) < from) return 0;
  size_t found = s.find(c, static_cast<size_t>(from - 1));
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

bool CanSearchText(std::string_view text) { return !text.empty() && text != "%"; }

namespace {

enum class SearchMode { kText, kDate, kCurrency };

// A cell's value as a date or a number; Null is 0, a text is read in the view's formats.
std::optional<double> SearchCellNumber(const Variant& value, SearchMode mode,
                                       const data::FormatSettings& format) {
  if (data::IsNullValue(value)) return 0.0;
  TCellFormat cell;
  cell.kind = mode == SearchMode::kDate ? TValueKind::vkDate : TValueKind::vkCurrency;
  return CellNumber(value, cell, format);
}

}  // namespace

bool SearchViewRow(TGridView& view, const TGridColumn& column,
                   const TVqcxViewSearchParams& params) {
  const data::FormatSettings& format = view.Format();
  std::string pattern = params.IgnoreCase ? view.Texts().UpperCase(params.Text) : params.Text;

  SearchMode mode = SearchMode::kText;
  double searched = 0;
  if (column.Kind() == TValueKind::vkDate) {
    if (auto date = data::ParseDateTimeText(params.Text, format)) {
      mode = SearchMode::kDate;
      searched = *date;
    }
  } else if (column.Kind() == TValueKind::vkCurrency) {
    if (auto number = CellNumber(Variant::String(params.Text), column.CellFormat(), format)) {
      mode = SearchMode::kCurrency;
      searched = *number;
    }
  }
  if (mode == SearchMode::kText) {
    if (params.AddPercentAtStart && !pattern.empty() && pattern.front() != '%') {
      pattern.insert(0, 1, '%');
    }
    if (params.AddPercentAtEnd && !pattern.empty() && pattern.back() != '%') pattern += '%';
  }

  int count = view.RowCount();
  if (count == 0) return false;
  int step = params.Upward ? -1 : 1;
  int start = params.FromNextRow ? view.FocusedRowIndex() + step : (params.Upward ? count - 1 : 0);
  int end = params.Upward ? 0 : count - 1;
  start = std::clamp(start, 0, count - 1);

  for (int row = start; params.Upward ? row >= end : row <= end; row += step) {
    const TGridRow& shown = view.Row(row);
    if (shown.kind != TGridRowKind::rkData) continue;
    const Variant& value = view.Value(shown.record, column);
    bool matched = false;
    std::optional<double> cell;
    if (mode != SearchMode::kText) cell = SearchCellNumber(value, mode, format);
    if (cell) {
      matched = *cell == searched;
    } else {
      std::string text = view.DisplayText(shown.record, column);
      if (params.IgnoreCase) text = view.Texts().UpperCase(text);
      matched = MatchesSearchPattern(text, pattern);
    }
    if (matched) {
      view.SetFocusedRowIndex(row);
      return true;
    }
  }
  return false;
}

}  // namespace framework::grid
