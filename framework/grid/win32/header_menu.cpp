/*
 * Builds the column-header menu from the operation list and runs the operation chosen. Build goes
 * through the list once, so a parent operation must stand before its children for its submenu to
 * be found. Popup turns the returned command back into an index into the same list.
 */
#include "framework/grid/win32/header_menu.h"

#include <map>
#include <string>

#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

// An empty menu gets no separator, so none starts with a line when the items before it are hidden.
void AppendSeparator(HMENU menu) {
  if (GetMenuItemCount(menu) > 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

}  // namespace

HMENU HeaderMenu::Build(const TcxGridPopupMenu& menu) {
  const HMENU top = CreatePopupMenu();
  // The submenus made so far, by their operation's class name.
  std::map<std::string_view, HMENU> submenus;
  for (int i = 0; i < operations_.Count(); ++i) {
    TcxGridPopupMenuOperation& operation = operations_.Operation(i);
    if (!operation.GetVisibleState(menu)) continue;
    HMENU parent = top;
    if (!operation.GetParentOperationClass().empty()) {
      // A skipped operation never enters the map either, so its own children are left out in turn.
      const auto found = submenus.find(operation.GetParentOperationClass());
      if (found == submenus.end()) continue;  // its parent is hidden
      parent = found->second;
    }
    if (operation.BeginGroup()) AppendSeparator(parent);
    const std::wstring caption = platform::ToWide(operation.GetCaption(menu), CP_UTF8);
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE;
    // The field is not const, but InsertMenuItemW copies the text, so caption may go at the end of
    // this pass.
    item.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    item.wID = CommandOf(i);
    item.fState = (operation.GetDownState(menu) ? MFS_CHECKED : MFS_UNCHECKED) |
                  (operation.GetEnabledState(menu) ? MFS_ENABLED : MFS_DISABLED);
    // Whether an item opens a submenu has to be known when it is inserted, hence the look ahead
    // through the later operations.
    const bool holds_children = [&] {
      for (int j = i + 1; j < operations_.Count(); ++j) {
        if (operations_.Operation(j).GetParentOperationClass() == operation.ClassName())
          return true;
      }
      return false;
    }();
    if (holds_children) {
      item.fMask |= MIIM_SUBMENU;
      item.hSubMenu = CreatePopupMenu();
      submenus[operation.ClassName()] = item.hSubMenu;
    }
    const int image = operation.GetImageIndex();
    if (image >= 0) {
      item.fMask |= MIIM_BITMAP;
      item.hbmpItem = pictures_.Get(image, operations_.ImageNames().at(image));
    }
    InsertMenuItemW(parent, GetMenuItemCount(parent), TRUE, &item);
  }
  return top;
}

int HeaderMenu::Popup(HWND owner, POINT screen, TcxGridPopupMenu& menu) {
  const HMENU popup = Build(menu);
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                     screen.x, screen.y, 0, owner, nullptr));
  // The submenus are destroyed with the menu; the item bitmaps are not, and stay with pictures_
  // for the next popup.
  DestroyMenu(popup);
  if (command == 0) return -1;
  // Undoes CommandOf: command 3 is operation 2.
  const int operation = static_cast<int>(command) - 1;
  operations_.Operation(operation).Execute(menu);
  return operation;
}

}  // namespace framework::grid
