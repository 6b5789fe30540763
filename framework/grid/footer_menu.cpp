/*
 * Builds the summary menu of a column's footer cell and applies the choice to the column. Items
 * and Choose both go by the order of kSummaryKinds, so an item's position is its index there. The
 * column is held by reference and has to outlive the menu.
 */
#include "framework/grid/footer_menu.h"

#include "framework/grid/popup_menu_texts.h"
#include "framework/grid/summary_kinds.h"

namespace framework::grid {

TGridFooterMenu::TGridFooterMenu(TGridColumn& column, TGridFooterKind footer,
                                 const TcxResourceStringsRepository* repository)
    : column_(column), footer_(footer), repository_(repository) {}

TcxSummaryKind TGridFooterMenu::Kind() const {
  return footer_ == TGridFooterKind::fkFooter ? column_.FooterSummaryKind()
                                              : column_.GroupSummaryKind();
}

std::vector<TGridMenuItem> TGridFooterMenu::Items() const {
  std::vector<TGridMenuItem> items;
  for (TcxSummaryKind kind : kSummaryKinds) {
    items.push_back({GetSummaryKindCaption(static_cast<int>(kind), repository_), kind == Kind(),
                     SummaryKindApplies(column_.Kind(), kind)});
  }
  return items;
}

void TGridFooterMenu::Choose(int item) {
  if (item < 0 || item >= static_cast<int>(kSummaryKinds.size())) return;
  const TcxSummaryKind kind = kSummaryKinds[item];
  // Items just marks a kind as disabled; this check is what keeps it from being set.
  if (!SummaryKindApplies(column_.Kind(), kind)) return;
  if (footer_ == TGridFooterKind::fkFooter) {
    column_.SetFooterSummaryKind(kind);
  } else {
    column_.SetGroupSummaryKind(kind);
  }
}

}  // namespace framework::grid
