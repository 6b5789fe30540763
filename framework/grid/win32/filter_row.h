#pragma once

#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/grid/grid_view.h"
#include "framework/grid/win32/grid_lines.h"
#include "framework/grid/win32/grid_painter.h"

namespace framework::grid {

class DurationEditControl;

// Posted to the grid window to close the filter row's editor (wparam: 1 applies its value), so
// that the editor is never destroyed inside its own key handling.
inline constexpr UINT kCloseFilterEditorMessage = WM_APP + 3;

// The list's focused line; -1 for none.
int FocusedListLine(HWND list);

// The filter row's line, put before the view's lines (the rows' lines move one down).
void AddFilterRowLine(GridLines& lines);

// The text of a column's cell in the filter row: the value of its condition, as the column
// shows values; empty without one.
std::string FilterRowText(const TGridView& view, const TGridColumn& column);

// Draws the filter row: each filterable column's value on the row's colour, the columns that
// may not be filtered greyed, a hint across the row while it holds no value.
void PaintFilterRow(HDC dc, const RECT& bounds, const TGridView& view,
                    const std::vector<GridCellEdges>& cells);

// The editor of one filter row cell: the duration editor for a duration column (a new one
// shows the duration 0, then the column's value when it has one), a plain edit for the others.
// Enter (or Tab) asks to apply, Esc to cancel, through `close`, which must post.
class FilterRowEditor {
 public:
  using CloseRequest = std::function<void(bool apply)>;
  FilterRowEditor(HWND parent, int id, const RECT& bounds, TGridView& view, TGridColumn& column,
                  HFONT font, CloseRequest close);
  FilterRowEditor(const FilterRowEditor&) = delete;
  FilterRowEditor& operator=(const FilterRowEditor&) = delete;
  ~FilterRowEditor();

  // The window that takes the keys.
  HWND FocusWindow() const;
  // Gives the view's filter row the value typed (an empty text removes the column's
  // condition); false, with the editor kept, when a typed duration was refused.
  bool Apply();

 private:
  static LRESULT CALLBACK EditProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR id, DWORD_PTR data);

  TGridView& view_;
  TGridColumn& column_;
  CloseRequest close_;
  std::unique_ptr<DurationEditControl> duration_;
  HWND edit_ = nullptr;
};

}  // namespace framework::grid
