/*
 * Finds what a right click or the menu key points at and shows the footer or group-row menu for
 * it. Points are resolved to a footer cell or a list line, PopupLineMenu chooses by the row's
 * kind, and the two Popup methods run the choice and refresh the window. The handlers return true
 * only when a menu was shown.
 */
#include <commctrl.h>

#include "framework/grid/group_row_menu.h"
#include "framework/grid/win32/grid_window.h"
#include "framework/grid/win32/item_menu.h"

// The grid window's footer and group-row menus: what a right click hits, and the menu of it.
namespace framework::grid {

void GridWindow::PopupFooterMenu(TGridColumn& column, TGridFooterKind footer, POINT screen) {
  CloseCellEditor(false);
  TGridFooterMenu menu(column, footer, repository_);
  // A menu closed without a choice passes -1 to Choose, and the refresh follows either way.
  menu.Choose(PopupItemMenu(Handle(), screen, menu.Items()));
  Refresh();
}

void GridWindow::PopupGroupRowMenu(int group, POINT screen) {
  CloseCellEditor(false);
  TGridGroupRowMenu menu(view_, group, repository_);
  menu.Choose(PopupItemMenu(Handle(), screen, menu.Items()));
  Refresh();
}

bool GridWindow::OnFooterContextMenu(POINT screen) {
  // The menu key: no cell under the mouse.
  if (screen.x == -1 && screen.y == -1) return false;
  POINT point = screen;
  ScreenToClient(Handle(), &point);
  const RECT footer = FooterBounds();
  if (!PtInRect(&footer, point)) return false;
  for (const GridCellEdges& cell : FooterCellEdges()) {
    // The right edge is excluded: where one cell ends and the next starts at 80, x = 80 hits the
    // second.
    if (point.x >= cell.left && point.x < cell.right) {
      PopupFooterMenu(*cell.column, TGridFooterKind::fkFooter, screen);
      return true;
    }
  }
  return false;
}

bool GridWindow::OnListRightClick(POINT point) {
  LVHITTESTINFO hit{};
  hit.pt = point;
  SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  POINT screen = point;
  ClientToScreen(list_, &screen);
  // The hit test took client coordinates, the menu takes screen ones. A miss gives item -1, which
  // PopupLineMenu turns down.
  return PopupLineMenu(hit.iItem, hit.iSubItem, screen);
}

bool GridWindow::OnListContextMenu(POINT screen) {
  // A right click was the list's (NM_RCLICK); here only the menu key, on the focused row.
  if (screen.x != -1 || screen.y != -1) return false;
  const int line = LineOfRow(view_.FocusedRowIndex());
  if (line < 0) return false;
  // LVM_GETITEMRECT reads the wanted part from the left field, so LVIR_BOUNDS is put there before
  // the call.
  RECT bounds{LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(list_, LVM_GETITEMRECT, line, reinterpret_cast<LPARAM>(&bounds));
  screen = POINT{bounds.left, bounds.bottom};
  ClientToScreen(list_, &screen);
  // The key names no column, so a group row gets its menu but a group footer answers false.
  return PopupLineMenu(line, -1, screen);
}

bool GridWindow::PopupLineMenu(int line, int column, POINT screen) {
  // These lines are turned away before display_row is used as an index.
  if (line < 0 || line >= static_cast<int>(lines_.lines.size()) || IsFilterRowLine(line) ||
      lines_.lines[line].preview) {
    return false;
  }
  const TGridRow& row = view_.DisplayRows()[lines_.lines[line].display_row];
  if (row.kind == TGridRowKind::rkGroup) {
    PopupGroupRowMenu(row.group, screen);
    return true;
  }
  if (row.kind == TGridRowKind::rkGroupFooter && column >= 0 &&
      column < static_cast<int>(shown_columns_.size())) {
    PopupFooterMenu(*shown_columns_[column], TGridFooterKind::fkGroupFooter, screen);
    return true;
  }
  return false;
}

}  // namespace framework::grid
