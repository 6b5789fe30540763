#pragma once

#include <windows.h>

#include "framework/grid/header_operations.h"
#include "framework/grid/win32/header_pictures.h"

namespace framework::grid {

// The column-header popup menu: built from the operation list each time it pops up, in list
// order, each item under its parent operation's submenu or at the top, with the operation's
// caption, picture, separator before it and its checked, enabled and visible states. The
// operation chosen runs on the menu's view and column.
class HeaderMenu {
 public:
  explicit HeaderMenu(TcxGridHeaderPopupMenuOperations& operations) : operations_(operations) {}

  // The menu for this popup; the caller destroys it. An operation's item answers the command
  // CommandOf(its index).
  HMENU Build(const TcxGridPopupMenu& menu);
  static UINT CommandOf(int operation) { return static_cast<UINT>(operation) + 1; }

  // Shows the menu at `screen` over `owner` and runs the operation chosen; answers its index,
  // -1 when the menu was closed without a choice.
  int Popup(HWND owner, POINT screen, TcxGridPopupMenu& menu);

 private:
  TcxGridHeaderPopupMenuOperations& operations_;
  HeaderPictures pictures_;
};

}  // namespace framework::grid
