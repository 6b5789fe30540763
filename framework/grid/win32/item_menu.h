#pragma once

#include <windows.h>

#include <vector>

#include "framework/grid/grid_menu_item.h"

namespace framework::grid {

// Shows a popup menu of the items (captions, checks, disabled items, separators) at `screen`
// over `owner`; answers the index of the item chosen, -1 when the menu was closed without one.
int PopupItemMenu(HWND owner, POINT screen, const std::vector<TGridMenuItem>& items);

}  // namespace framework::grid
