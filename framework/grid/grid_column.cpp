/*
 * Holds a grid column's settings and reports changes to its view. Most setters store the value and
 * then call ColumnChanged; sorting and grouping are handed to the view, because they concern the
 * other columns too. The Can... checks need the consent of both the view's options and the
 * column's own.
 */
#include <algorithm>

#include "framework/grid/grid_view.h"

namespace framework::grid {

// The caption starts as the field name and is copied from the member, because the parameter has
// already been moved from. This needs field_name_ declared before caption_.
TGridColumn::TGridColumn(TGridView& view, int index, std::string name, std::string field_name,
                         TValueKind kind)
    : view_(view),
      index_(index),
      name_(std::move(name)),
      field_name_(std::move(field_name)),
      kind_(kind),
      caption_(field_name_) {
  if (kind == TValueKind::vkCurrency || kind == TValueKind::vkNumber ||
      kind == TValueKind::vkDuration) {
    alignment_ = taRightJustify;
  }
}

void TGridColumn::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  view_.ColumnChanged(*this);
}

void TGridColumn::SetWidth(int width) {
  width_ = std::max(width, 1);
  view_.ColumnChanged(*this);
}

void TGridColumn::SetVisible(bool visible) {
  visible_ = visible;
  // An explicit choice replaces the mark that grouping hid the column.
  hidden_by_grouping_ = false;
  view_.ColumnChanged(*this);
}

void TGridColumn::SetSortOrder(TcxDataSortOrder order) { view_.SortColumn(*this, order); }

void TGridColumn::SetGroupIndex(int index) { view_.RegroupColumn(*this, index); }

void TGridColumn::SetFooterSummaryKind(TcxSummaryKind kind) {
  footer_summary_ = kind;
  view_.ColumnChanged(*this);
}

void TGridColumn::SetGroupSummaryKind(TcxSummaryKind kind) {
  group_summary_ = kind;
  view_.ColumnChanged(*this);
  // Groups ordered by this summary take their places again.
  for (TGridColumn* grouped : view_.GroupedColumns()) {
    if (grouped->group_sort_summary_ == this) {
      view_.Changed();
      break;
    }
  }
}

void TGridColumn::SetGroupSortSummaryColumn(TGridColumn* column) {
  if (!IsGrouped()) return;
  group_sort_summary_ = column;
  view_.Changed();
}

// Gives nullptr while the chosen column has no group summary, yet keeps the choice, so it takes
// effect again once a summary is set.
TGridColumn* TGridColumn::GroupsSortedBySummaryOf() const {
  if (!IsGrouped() || group_sort_summary_ == nullptr ||
      group_sort_summary_->GroupSummaryKind() == TcxSummaryKind::skNone) {
    return nullptr;
  }
  return group_sort_summary_;
}

void TGridColumn::SetDurationFormat(int day_digits, TcxDurationEditValuePrecision precision) {
  duration_day_digits_ = day_digits;
  duration_precision_ = precision;
  view_.ColumnChanged(*this);
}

bool TGridColumn::CanSort() const {
  return view_.OptionsCustomize().column_sorting && options_.sorting;
}
bool TGridColumn::CanGroup() const {
  return view_.OptionsCustomize().column_grouping && options_.grouping;
}
bool TGridColumn::CanHide() const {
  return view_.OptionsCustomize().column_hiding && options_.hiding;
}
bool TGridColumn::CanSize() const {
  return view_.OptionsCustomize().column_sizing && options_.sizing;
}
bool TGridColumn::CanFilter() const {
  return view_.OptionsCustomize().column_filtering && options_.filtering;
}

}  // namespace framework::grid
