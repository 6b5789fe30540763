#pragma once

#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/grid/footer_menu.h"
#include "framework/grid/grid_view.h"
#include "framework/grid/header_operations.h"
#include "framework/grid/win32/control_window.h"
#include "framework/grid/win32/grid_lines.h"
#include "framework/grid/win32/grid_painter.h"
#include "framework/grid/win32/header_menu.h"

namespace framework::grid {

class ColumnChooser;
class ColumnDrag;
class DurationEditControl;
class FilterRowEditor;

// The grid on screen: a list-view control (report style, virtual, every line drawn here) that
// shows the view model's rows, with the group-by box above it and the footer below it when the
// view shows them. A right click on a column header pops up the header menu built from the
// operation list, on a footer cell the footer menu, on a group row the group-row menu; a double
// click (or Enter) on a group row expands or collapses it, on a duration cell (or F2) opens the
// duration editor in the cell. The column customization form shows while the view asks for it. With
// cell auto height a data row takes several list lines; focus, selection, clicks and keys work on
// the row. Columns are moved and grouped by dragging
// (`ColumnDrag`).
class GridWindow : public ControlWindow {
 public:
  // `menu` names the owner and the style and column names the menu looks up; the window lends
  // it the Win32 hooks (clipboard, search dialog, focus). The header menu's captions come
  // through `repository` (translated where it holds a translation; nullptr: the texts the
  // program carries). The view and the repository must outlive the window.
  GridWindow(HWND parent, int id, const RECT& bounds, TGridView& view, TcxGridPopupMenu menu,
             const TcxResourceStringsRepository* repository);
  ~GridWindow() override;

  TGridView& View() const { return view_; }
  HWND ListWindow() const { return list_; }
  HWND HeaderWindow() const;
  // The list line of a view row; -1 when no line shows it.
  int LineOfRow(int view_row) const;
  // How many list lines show a view row (several with cell auto height); 0 when none does.
  int LineCountOfRow(int view_row) const;
  // The in-place duration editor while it is open, else nullptr.
  DurationEditControl* CellEditor() const { return cell_editor_.get(); }

  // The header menu of a column, popped up at `screen` (as a right click on its header does).
  void PopupHeaderMenu(TGridColumn& column, POINT screen);
  // The footer menu of a column's cell in the footer or a group footer, and the group-row menu
  // of a group, popped up at `screen` (as right clicks on them do); the choice runs on the view.
  void PopupFooterMenu(TGridColumn& column, TGridFooterKind footer, POINT screen);
  void PopupGroupRowMenu(int group, POINT screen);
  // Opens the in-place editor on the focused cell when it holds a duration; false otherwise.
  bool EditFocusedCell();
  // Closes the in-place editor, handing its value to the cell writer unless `cancel`.
  void CloseCellEditor(bool cancel);
  // Stores an edited cell's value in the data (the grid's data binding), which then reloads
  // the view; without a writer the editor opens on no cell.
  using CellWriter = std::function<void(int record, TGridColumn& column, const Variant& value)>;
  void SetCellWriter(CellWriter writer) { cell_writer_ = std::move(writer); }

  // The filter row (while the view shows it) is the list's first line: a click on a cell, or
  // Enter or F2 on the line, opens the column's filter editor; Enter applies, Esc drops it.
  bool OpenFilterEditor(TGridColumn& column);
  void CloseFilterEditor(bool apply);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  static LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR id, DWORD_PTR data);
  LRESULT OnNotify(const NMHDR& header);
  LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw);
  void OnDisplayInfo(NMLVDISPINFOW& info);
  bool OnListKey(WPARAM key);
  void OnHeaderContextMenu(POINT screen);
  // A right click on the footer strip, a right click on the list (at a point of its client
  // area: the list's NM_RCLICK) or the menu key in it: the menu of the footer cell, group row
  // or group footer cell hit, and true; false elsewhere.
  bool OnFooterContextMenu(POINT screen);
  bool OnListRightClick(POINT point);
  bool OnListContextMenu(POINT screen);
  // The menu of a list line: a group row's, or a group footer cell's (`column`: the shown
  // column, -1 for none).
  bool PopupLineMenu(int line, int column, POINT screen);
  void FocusLine(int line, bool add_to_selection);
  void MoveFocusedColumn(int step);
  void ToggleGroup(int line);
  bool IsFilterRowLine(int line) const;
  // Up from the first row onto the filter row, down from it back to the rows, Enter or F2 on
  // it: true when the key was the filter row's.
  bool OnFilterRowKey(WPARAM key);
  // Up and down by rows, whatever their lines.
  void MoveFocusedRow(int step);
  // Scrolls the list to show a row's lines.
  void ShowRow(int view_row);
  RECT GroupByBoxBounds() const;
  // The footer strip under the list (empty while hidden) and the columns' edges over it.
  RECT FooterBounds() const;
  std::vector<GridCellEdges> FooterCellEdges() const;

  // The model changed: lines, columns, item count and focus again.
  void Refresh();
  void SyncColumns();
  // The list's focused and selected line: the focused row's first.
  void SyncListFocus();
  void SyncColumnChooser();
  void Layout();
  void Paint();
  std::vector<GridCellEdges> CellEdges() const;
  TcxGridPopupMenu MenuFor(TGridColumn* column);
  RECT CellBounds(int line, const TGridColumn& column) const;

  TGridView& view_;
  TcxGridPopupMenu menu_;
  const TcxResourceStringsRepository* repository_;
  TcxGridHeaderPopupMenuOperations operations_;
  HeaderMenu header_menu_;
  HWND list_ = nullptr;
  HFONT font_ = nullptr;
  // Text is measured in the list's font on a memory DC of its own.
  HDC measure_dc_ = nullptr;
  GridLines lines_;
  std::vector<TGridColumn*> shown_columns_;
  std::unique_ptr<ColumnChooser> column_chooser_;
  std::unique_ptr<ColumnDrag> column_drag_;
  std::unique_ptr<DurationEditControl> cell_editor_;
  int edited_record_ = -1;
  TGridColumn* edited_column_ = nullptr;
  CellWriter cell_writer_;
  std::unique_ptr<FilterRowEditor> filter_editor_;
  bool syncing_ = false;
};

}  // namespace framework::grid
