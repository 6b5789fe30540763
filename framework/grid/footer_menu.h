#pragma once

#include <vector>

#include "framework/grid/grid_menu_item.h"
#include "framework/grid/grid_view.h"
#include "framework/grid/res_strings.h"

namespace framework::grid {

// Which footer a footer cell belongs to: the view's footer or a group footer.
enum class TGridFooterKind { fkFooter, fkGroupFooter };

// The menu of a column's footer cell: one item a summary kind ("Brak", "Suma", "Minimum",
// "Maksimum", "Ilość", "Średnia"), the column's kind in that footer checked, the kinds its
// values do not allow disabled. A choice sets the column's footer or group-footer summary.
class TGridFooterMenu {
 public:
  // `repository` gives translated captions; nullptr: the texts the program carries.
  TGridFooterMenu(TGridColumn& column, TGridFooterKind footer,
                  const TcxResourceStringsRepository* repository);

  std::vector<TGridMenuItem> Items() const;
  // The item's summary kind becomes the footer's; a disabled item or no item does nothing.
  void Choose(int item);

 private:
  TcxSummaryKind Kind() const;

  TGridColumn& column_;
  TGridFooterKind footer_;
  const TcxResourceStringsRepository* repository_;
};

}  // namespace framework::grid
