#pragma once

#include <windows.h>

#include "framework/grid/grid_view.h"

namespace framework::grid {

// `ShowViewSearchDialog`: the row-search form for the view and its column (nullptr: the view's
// focused column), over `owner`. Nothing opens without a view, a column or records. The form
// opens with the view's last search parameters and stores its settings in the view as it
// closes, however it closes; each search focuses the row it finds.
void ShowViewSearchDialog(HWND owner, TGridView* view, TGridColumn* column);

}  // namespace framework::grid
