/*
 * Follows a press on a column header or a group-by box button until the release, then moves,
 * groups or ungroups the column. Header messages come in through a subclass, those of the box
 * through OnGridMouse. Both lead to Press, which notes the column and captures the mouse, and to
 * Track, which turns the press into a drag and calls Drop at its end. The drag may end over
 * another window than it began in, so its points are kept in screen coordinates.
 */
#include "framework/grid/win32/column_drag.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "framework/grid/win32/group_by_box.h"
#include "platform/win32/common_controls.h"

namespace framework::grid {
namespace {

constexpr UINT_PTR kColumnDragSubclass = 1;

// The coordinates are signed: with the mouse captured, a point left of or above the window is
// negative.
POINT DragPointOf(LPARAM lparam) { return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

POINT DragScreenPoint(HWND window, POINT point) {
  ClientToScreen(window, &point);
  return point;
}

}  // namespace

ColumnDrag::ColumnDrag(TGridView& view, HWND grid, HWND header, HFONT font,
                       std::function<RECT()> group_by_box)
    : view_(view),
      grid_(grid),
      header_(header),
      font_(font),
      group_by_box_(std::move(group_by_box)) {
  // The header keeps this object's address, so the object must not move and has to remove the
  // subclass before it goes.
  platform::SetSubclass(header_, &ColumnDrag::HeaderProcedure, kColumnDragSubclass,
                        reinterpret_cast<DWORD_PTR>(this));
}

ColumnDrag::~ColumnDrag() {
  if (GetCapture() == header_ || GetCapture() == grid_) ReleaseCapture();
  platform::RemoveSubclass(header_, &ColumnDrag::HeaderProcedure, kColumnDragSubclass);
}

bool ColumnDrag::OnGridMouse(UINT message, LPARAM lparam) {
  if (message == WM_LBUTTONDOWN) return Press(grid_, DragPointOf(lparam));
  return Track(grid_, message, DragPointOf(lparam));
}

LRESULT CALLBACK ColumnDrag::HeaderProcedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<ColumnDrag*>(data);
  if (message == WM_LBUTTONDOWN) {
    if (self->Press(window, DragPointOf(lparam))) return 0;
  } else if (self->Track(window, message, DragPointOf(lparam))) {
    return 0;
  }
  return platform::DefaultSubclassProc(window, message, wparam, lparam);
}

bool ColumnDrag::Press(HWND window, POINT point) {
  TGridColumn* column = nullptr;
  if (window == header_) {
    HDHITTESTINFO hit{};
    hit.pt = point;
    SendMessageW(header_, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // The header's item index is used as an index into the visible columns, so both must have the
    // same order.
    const std::vector<TGridColumn*> shown = view_.VisibleColumns();
    // On a divider the header sizes the column.
    if ((hit.flags & HHT_ONHEADER) == 0 || hit.iItem < 0 ||
        hit.iItem >= static_cast<int>(shown.size())) {
      return false;
    }
    column = shown[hit.iItem];
  } else {
    for (const GroupByBoxItem& item : BoxItems()) {
      if (PtInRect(&item.bounds, point)) column = item.column;
    }
    if (column == nullptr) return false;
  }
  column_ = column;
  from_box_ = window == grid_;
  dragging_ = false;
  pressed_ = DragScreenPoint(window, point);
  // With the capture, moves and the release reach this window even when the mouse is outside it.
  SetCapture(window);
  return true;
}

bool ColumnDrag::Track(HWND window, UINT message, POINT point) {
  // Nothing is pressed, or the message comes from the window that was not pressed: a press in the
  // box sets from_box_, and then messages of the header are left alone.
  if (column_ == nullptr || (window == header_) == from_box_) return false;
  switch (message) {
    case WM_MOUSEMOVE: {
      const POINT screen = DragScreenPoint(window, point);
      // With a system distance of 4, a move of 5 pixels along either axis starts the drag. It
      // stays started when the mouse comes back, so a release at the starting point is then still
      // a drop.
      if (!dragging_ && (std::abs(screen.x - pressed_.x) > GetSystemMetrics(SM_CXDRAG) ||
                         std::abs(screen.y - pressed_.y) > GetSystemMetrics(SM_CYDRAG))) {
        dragging_ = true;
      }
      // The system sends no WM_SETCURSOR while the mouse is captured, so the cursor is set at each
      // move.
      if (dragging_) SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32646)));  // IDC_SIZEALL
      return true;
    }
    case WM_LBUTTONUP: {
      // Releasing the capture ends the drag (WM_CAPTURECHANGED): its state is taken first.
      TGridColumn& column = *column_;
      const bool dropped = dragging_;
      const bool from_box = from_box_;
      column_ = nullptr;
      dragging_ = false;
      if (GetCapture() == window) ReleaseCapture();
      if (dropped) Drop(column, from_box, DragScreenPoint(window, point));
      return true;
    }
    // Another window took the capture: the drag is given up without a drop, and false lets the
    // window handle the message too.
    case WM_CAPTURECHANGED:
      column_ = nullptr;
      dragging_ = false;
      return false;
    default:
      return false;
  }
}

void ColumnDrag::Drop(TGridColumn& column, bool from_box, POINT screen) {
  RECT header{};
  GetWindowRect(header_, &header);
  if (InGroupByBox(screen)) {
    // CanGroup is asked only of a column from the header; a button already in the box can be
    // reordered regardless.
    if (from_box || column.CanGroup()) {
      POINT point = screen;
      ScreenToClient(grid_, &point);
      column.SetGroupIndex(GroupByBoxDropIndex(BoxItems(), &column, point.x));
    }
  } else if (from_box) {
    column.SetGroupIndex(-1);
  } else if (PtInRect(&header, screen)) {
    MoveInHeader(column, screen.x);
  }
}

void ColumnDrag::MoveInHeader(TGridColumn& column, int screen_x) {
  // The shown column the dropped one goes before: the first whose middle lies right of the drop.
  const std::vector<TGridColumn*> shown = view_.VisibleColumns();
  TGridColumn* before = nullptr;
  TGridColumn* last = nullptr;
  for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
    if (shown[i] == &column) continue;
    RECT item{};
    SendMessageW(header_, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
    MapWindowPoints(header_, nullptr, reinterpret_cast<POINT*>(&item), 2);
    // For an item from 100 to 200 a drop at 149 goes before it, a drop at 150 after it.
    if (before == nullptr && (item.left + item.right) / 2 > screen_x) before = shown[i];
    last = shown[i];
  }
  if (last == nullptr) return;
  std::vector<TGridColumn*> order = view_.DisplayColumns();
  // The target index counts the columns without the moved one. With A B C D and A dropped before
  // D, the rest is B C D, D is at 2, and the result is B C A D.
  std::erase(order, &column);
  const auto at = before != nullptr ? std::find(order.begin(), order.end(), before)
                                    : std::find(order.begin(), order.end(), last) + 1;
  view_.MoveColumn(column, static_cast<int>(at - order.begin()));
}

std::vector<GroupByBoxItem> ColumnDrag::BoxItems() const {
  const HDC dc = GetDC(grid_);
  // The layout gets the buttons' font in the device context; the old font goes back before the
  // context is released.
  const HGDIOBJ old = SelectObject(dc, font_);
  std::vector<GroupByBoxItem> items = GroupByBoxLayout(dc, group_by_box_(), view_);
  SelectObject(dc, old);
  ReleaseDC(grid_, dc);
  return items;
}

bool ColumnDrag::InGroupByBox(POINT screen) const {
  RECT bounds = group_by_box_();
  if (IsRectEmpty(&bounds)) return false;
  MapWindowPoints(grid_, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
  return PtInRect(&bounds, screen) != FALSE;
}

}  // namespace framework::grid
