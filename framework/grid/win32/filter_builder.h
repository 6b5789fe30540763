#pragma once

#include <windows.h>

#include <string>

#include "framework/grid/grid_filter.h"
#include "framework/grid/grid_view.h"

namespace framework::grid {

// The caption of a filter operator as the filter builder lists it.
std::string FilterOperatorCaption(TcxFilterOperator op);

// The filter builder ("Kreator filtru"), shown modally over `owner`: the view's filter
// conditions (column, operator, value) in a list, a new condition put together from a column,
// an operator and a value (a duration column's value in the duration editor) and added, the
// selected one removed, and the choice between all conditions (AND) and any of them (OR). OK
// gives the view the filter; Cancel, Esc or closing keep the one it had. Only the columns that
// may be filtered are offered; `column` is chosen first when it is one of them. True when the
// filter was set.
bool ShowFilterBuilderDialog(HWND owner, TGridView& view, TGridColumn* column);

}  // namespace framework::grid
