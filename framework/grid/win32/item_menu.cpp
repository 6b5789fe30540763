/*
 * Shows a one-level popup menu, waits for the choice and destroys the menu before returning.
 */
#include "framework/grid/win32/item_menu.h"

#include <string>

#include "platform/win32/wide_text.h"

namespace framework::grid {

int PopupItemMenu(HWND owner, POINT screen, const std::vector<TGridMenuItem>& items) {
  const HMENU menu = CreatePopupMenu();
  for (size_t i = 0; i < items.size(); ++i) {
    const TGridMenuItem& item = items[i];
    // The count check keeps a separator from coming first in the menu.
    if (item.begin_group && GetMenuItemCount(menu) > 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const std::wstring caption = platform::ToWide(item.caption, CP_UTF8);
    // Command 0 means no choice: item i answers i + 1.
    AppendMenuW(menu,
                MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED) |
                    (item.enabled ? MF_ENABLED : MF_GRAYED),
                i + 1, caption.c_str());
  }
  // TPM_RETURNCMD returns the command instead of sending it to the owner: 3 answers index 2, and
  // 0, no choice, answers -1.
  const int command =
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x,
                     screen.y, 0, owner, nullptr);
  DestroyMenu(menu);
  return command - 1;
}

}  // namespace framework::grid
