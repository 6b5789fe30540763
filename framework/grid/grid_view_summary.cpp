/*
 * Turns records into text and totals, for cells, footers and copying. A summary runs in three
 * steps: SummaryRecords picks the records, Summarize reduces them to one value, and SummaryText
 * formats it. Footer and group footer differ only in the range of order_ they pass and in which
 * summary kind of the column they use. The copy methods walk the selected rows and join one text
 * per row. All of it reads order_ and groups_ as the last rebuild left them.
 */
#include <algorithm>
#include <set>

#include "framework/data/dataset/date_text.h"
#include "framework/data/dataset/variant_convert.h"
#include "framework/grid/cell_values.h"
#include "framework/grid/duration.h"
#include "framework/grid/grid_view.h"
#include "framework/grid/summary_kinds.h"

// Cell texts, summaries, best fit and the clipboard texts of the view.
namespace framework::grid {

namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

}  // namespace

std::string TGridView::DisplayText(int record, const TGridColumn& column) const {
  return CellText(Value(record, column), column.CellFormat(), format_);
}

// The arguments are a range of places in order_, not record numbers. The caller must keep it
// within order_, as nothing is checked here.
std::vector<int> TGridView::SummaryRecords(int first, int count) const {
  std::vector<int> records;
  if (!summary_selected_records_) {
    records.assign(order_.begin() + first, order_.begin() + first + count);
    return records;
  }
  // The records of the selected rows: a selected group row stands for all its records.
  std::set<int> selected;
  for (int row : SelectedRows()) {
    const TGridRow& shown = Row(row);
    if (shown.kind == TGridRowKind::rkData) {
      selected.insert(shown.record);
    } else {
      const TGridGroup& g = groups_[shown.group];
      selected.insert(order_.begin() + g.first, order_.begin() + g.first + g.count);
    }
  }
  // Walking the range keeps the view's order and drops selected records outside it: with order_ 4,
  // 1, 3 and records 3 and 1 selected, the result is 1, 3.
  for (int i = first; i < first + count; ++i) {
    if (selected.contains(order_[i])) records.push_back(order_[i]);
  }
  return records;
}

// Null values are skipped for every kind: 3, Null, 5 give count 2, sum 8, average 4 and minimum 3.
// With no values at all the count is 0, while the other kinds give Null and so show an empty text.
Variant TGridView::Summarize(const std::vector<int>& records, const TGridColumn& column,
                             TcxSummaryKind kind) const {
  if (kind == TcxSummaryKind::skNone || !SummaryKindApplies(column.Kind(), kind)) {
    return Variant::Null();
  }
  TCellFormat cell = column.CellFormat();
  int count = 0;
  double sum = 0;
  // The record holding the minimum or maximum so far, or -1 before the first candidate. Equal
  // values leave the earlier record in place.
  int best = -1;
  double best_number = 0;
  std::string best_text;
  for (int record : records) {
    const Variant& value = Value(record, column);
    if (data::IsNullValue(value)) continue;
    ++count;
    if (kind == TcxSummaryKind::skCount) continue;
    if (column.Kind() == TValueKind::vkText) {  // the minimum or the maximum
      std::string text = DisplayText(record, column);
      int order = best < 0 ? 0 : text_order_.Compare(text, best_text);
      if (best < 0 || (kind == TcxSummaryKind::skMin ? order < 0 : order > 0)) {
        best = record;
        best_text = std::move(text);
      }
      continue;
    }
    std::optional<double> number = CellNumber(value, cell, format_);
    if (!number) continue;
    sum += *number;
    if (best < 0 ||
        (kind == TcxSummaryKind::skMin ? *number < best_number : *number > best_number)) {
      best = record;
      best_number = *number;
    }
  }
  switch (kind) {
    case TcxSummaryKind::skCount:
      return Variant::Integer(count);
    case TcxSummaryKind::skMin:
    case TcxSummaryKind::skMax:
      // The stored value of the winning record is returned, not the number it was compared by, so
      // it formats like any cell of the column.
      return best < 0 ? Variant::Null() : Value(best, column);
    case TcxSummaryKind::skSum:
      return count == 0 ? Variant::Null() : Variant::Double(sum);
    case TcxSummaryKind::skAverage:
      return count == 0 ? Variant::Null() : Variant::Double(sum / count);
    case TcxSummaryKind::skNone:
      break;
  }
  return Variant::Null();
}

Variant TGridView::FooterSummary(const TGridColumn& column) const {
  return Summarize(SummaryRecords(0, static_cast<int>(order_.size())), column,
                   column.FooterSummaryKind());
}

Variant TGridView::GroupSummary(int group, const TGridColumn& column) const {
  const TGridGroup& g = groups_.at(group);
  return Summarize(SummaryRecords(g.first, g.count), column, column.GroupSummaryKind());
}

std::string TGridView::FooterText(const TGridColumn& column) const {
  return SummaryText(FooterSummary(column), column, column.FooterSummaryKind());
}

std::string TGridView::GroupFooterText(int group, const TGridColumn& column) const {
  return SummaryText(GroupSummary(group, column), column, column.GroupSummaryKind());
}

std::string TGridView::SummaryText(const Variant& value, const TGridColumn& column,
                                   TcxSummaryKind kind) const {
  if (data::IsNullValue(value)) return {};
  // A count is a plain number whatever the column holds; in the column's own format, a count of
  // dates would itself be shown as a date.
  if (kind == TcxSummaryKind::skCount) return data::VariantText(value, format_);
  if (column.Kind() == TValueKind::vkNumber) return data::VariantText(value, format_);
  return CellText(value, column.CellFormat(), format_);
}

// Measures every record, including those filtered out or in collapsed groups, so the width does
// not depend on what is shown. At 7 pixels a character, a 4-character caption needs 28 + 16 = 44
// and a 10-character text 70 + 8 = 78, so the column gets 78.
void TGridView::ApplyBestFit(TGridColumn& column) {
  auto measure = [this](const std::string& text) { return TextWidth(text); };
  // Room for the sort and filter marks beside the caption, and the cell's margins.
  constexpr int kCellMargins = 8;
  constexpr int kHeaderMarks = 16;
  int width = measure(column.Caption()) + kHeaderMarks;
  for (int record = 0; record < RecordCount(); ++record) {
    width = std::max(width, measure(DisplayText(record, column)) + kCellMargins);
  }
  column.SetWidth(width);
}

// A group row becomes a single text without tabs, while a data row has one cell per visible
// column. Captions, when on, come first even if no row is selected.
std::string TGridView::CopyAllColumnsText() const {
  std::vector<TGridColumn*> columns = VisibleColumns();
  std::vector<std::string> lines;
  auto join_cells = [&columns](auto text_of) {
    std::string line;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) line += '\t';
      line += text_of(*columns[i]);
    }
    return line;
  };
  if (copy_captions_) {
    lines.push_back(join_cells([](const TGridColumn& column) { return column.Caption(); }));
  }
  for (int row : SelectedRows()) {
    const TGridRow& shown = Row(row);
    if (shown.kind == TGridRowKind::rkGroup) {
      lines.push_back(GroupText(shown.group));
    } else {
      lines.push_back(
          join_cells([&](const TGridColumn& column) { return DisplayText(shown.record, column); }));
    }
  }
  return JoinLines(lines);
}

std::string TGridView::CopyFocusedColumnText() const {
  std::vector<std::string> lines;
  for (int row : SelectedRows()) {
    const TGridRow& shown = Row(row);
    if (shown.kind == TGridRowKind::rkGroup) {
      lines.push_back(GroupText(shown.group));
    } else {
      // Without a focused column a data row still adds an empty line, so the lines match the
      // selected rows one to one.
      lines.push_back(focused_column_ ? DisplayText(shown.record, *focused_column_)
                                      : std::string());
    }
  }
  return JoinLines(lines);
}

}  // namespace framework::grid
