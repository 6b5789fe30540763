/*
 * Opens the search form on a view that has records, and keeps the parameters it returns in the
 * view.
 */
#include "framework/grid/win32/search_dialog.h"

#include "framework/grid/view_search.h"
#include "framework/grid/win32/search_form.h"

namespace framework::grid {

void ShowViewSearchDialog(HWND owner, TGridView* view, TGridColumn* column) {
  if (view == nullptr || view->RecordCount() == 0) return;
  if (column == nullptr) column = view->FocusedColumn();
  if (column == nullptr) return;
  // The column is settled before the lambda captures it, so every search runs on the column named
  // in the form.
  view->SearchParams() = ShowSearchForm(owner, column->Caption(), view->SearchParams(),
                                        [view, column](const TVqcxViewSearchParams& params) {
                                          return SearchViewRow(*view, *column, params);
                                        });
}

}  // namespace framework::grid
