/*
 * Builds the menu that orders a column's groups, by their values or by one of the group summaries,
 * and carries out the choice. The constructor fixes the list of summary columns; Items() lists
 * them and Choose() maps a position back through the same list, so the two must agree on
 * positions.
 */
#include "framework/grid/group_row_menu.h"

#include "framework/grid/popup_menu_texts.h"

namespace framework::grid {

namespace {

// Items before the summaries': by values, and the summaries' caption.
constexpr int kSummaryItemsStart = 2;

}  // namespace

TGridGroupRowMenu::TGridGroupRowMenu(TGridView& view, int group,
                                     const TcxResourceStringsRepository* repository)
    : grouped_(view.Column(view.Groups().at(group).column)), repository_(repository) {
  for (TGridColumn* column : view.DisplayColumns()) {
    if (column->GroupSummaryKind() != TcxSummaryKind::skNone) summaries_.push_back(column);
  }
}

std::vector<TGridMenuItem> TGridGroupRowMenu::Items() const {
  const TGridColumn* sorted_by = grouped_.GroupsSortedBySummaryOf();
  std::vector<TGridMenuItem> items = {
      {LoadResString(cxSGridSortByGroupValues, repository_), sorted_by == nullptr}};
  // Without summaries the menu is the first item alone.
  if (summaries_.empty()) return items;
  items.push_back({LoadResString(cxSGridSortBySummaryCaption, repository_), false, false, true});
  for (const TGridColumn* column : summaries_) {
    items.push_back(
        {GetSortBySummaryCaption(column->GroupSummaryKind(), column->Caption(), repository_),
         column == sorted_by});
  }
  return items;
}

// With two summaries, items 2 and 3 pick summaries_[0] and summaries_[1]; 1, 4 and negative
// numbers change nothing.
void TGridGroupRowMenu::Choose(int item) {
  if (item == 0) {
    grouped_.SetGroupSortSummaryColumn(nullptr);
  } else if (item >= kSummaryItemsStart &&
             item < kSummaryItemsStart + static_cast<int>(summaries_.size())) {
    grouped_.SetGroupSortSummaryColumn(summaries_[item - kSummaryItemsStart]);
  }
}

}  // namespace framework::grid
