#pragma once

#include <vector>

#include "framework/grid/grid_menu_item.h"
#include "framework/grid/grid_view.h"
#include "framework/grid/res_strings.h"

namespace framework::grid {

// The menu of a group row, for the groups of its column: "Sortuj według zgrupowanych
// wartości", then, when columns have group summaries, the caption "Sortuj według podsumowań
// grup:" and one item a group summary ("Suma dla Kwota": "%s dla %s" with the kind's and the
// column's captions), in the columns' display order. The order in force is checked; a choice
// orders the groups by their values or by that summary.
class TGridGroupRowMenu {
 public:
  // `repository` gives translated captions; nullptr: the texts the program carries.
  TGridGroupRowMenu(TGridView& view, int group, const TcxResourceStringsRepository* repository);

  std::vector<TGridMenuItem> Items() const;
  // Orders the groups as the item says; the caption or no item does nothing.
  void Choose(int item);

  // The grouped column whose groups the menu orders.
  TGridColumn& GroupedColumn() const { return grouped_; }

 private:
  TGridColumn& grouped_;
  // The columns with a group summary, in display order.
  std::vector<TGridColumn*> summaries_;
  const TcxResourceStringsRepository* repository_;
};

}  // namespace framework::grid
