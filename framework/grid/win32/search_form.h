#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "framework/grid/view_search_params.h"

namespace framework::grid {

// The row-search form ("Wyszukiwanie"): shown modally over `owner`, filled from `params`, its
// group box titled with the column's caption. Each click of "Szukaj" (or Enter) reads the
// controls into a parameter record and hands it to `search`, which answers whether a row was
// found; when none was, the form says so in a message box and stays open. Esc and "Anuluj"
// close it. Answers the controls' settings as the form closes, whatever closed it.
using SearchFunction = std::function<bool(const TVqcxViewSearchParams& params)>;
TVqcxViewSearchParams ShowSearchForm(HWND owner, const std::string& column_caption,
                                     const TVqcxViewSearchParams& params,
                                     const SearchFunction& search);

}  // namespace framework::grid
