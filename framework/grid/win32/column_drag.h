#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "framework/grid/grid_view.h"
#include "framework/grid/win32/group_by_box.h"

namespace framework::grid {

// Columns dragged with the mouse. A column header dragged along the header moves its column to
// where it is dropped; dropped on the group-by box, it groups the view by its column at the
// drop position. A group-by box button dragged within the box changes the grouping order;
// dropped anywhere else (back on the header, off the box) it ungroups its column. A press that
// moves less than the system's drag distance drags nothing.
class ColumnDrag {
 public:
  // `grid` is the window with the group-by box, `header` the list's header control (its
  // presses on column headers come here; presses on the dividers still size the columns).
  // `group_by_box` answers the box's bounds in the grid's client area, empty while hidden; its
  // buttons' captions are in `font`.
  ColumnDrag(TGridView& view, HWND grid, HWND header, HFONT font,
             std::function<RECT()> group_by_box);
  ~ColumnDrag();
  ColumnDrag(const ColumnDrag&) = delete;
  ColumnDrag& operator=(const ColumnDrag&) = delete;

  // The grid window's mouse messages; true when the drag took the message.
  bool OnGridMouse(UINT message, LPARAM lparam);

 private:
  static LRESULT CALLBACK HeaderProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR id, DWORD_PTR data);
  // A press at a client point of `window` (the header or the grid); true when it took it.
  bool Press(HWND window, POINT point);
  bool Track(HWND window, UINT message, POINT point);
  void Drop(TGridColumn& column, bool from_box, POINT screen);
  void MoveInHeader(TGridColumn& column, int screen_x);
  std::vector<GroupByBoxItem> BoxItems() const;
  bool InGroupByBox(POINT screen) const;

  TGridView& view_;
  HWND grid_;
  HWND header_;
  HFONT font_;
  std::function<RECT()> group_by_box_;
  TGridColumn* column_ = nullptr;  // pressed, then dragged
  bool from_box_ = false;
  bool dragging_ = false;
  POINT pressed_{};  // in screen coordinates
};

}  // namespace framework::grid
