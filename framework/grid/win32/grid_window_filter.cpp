#include "framework/grid/win32/filter_row.h"
#include "framework/grid/win32/grid_window.h"

// The grid window's filter row: its line and its editor.
namespace framework::grid {
namespace {

constexpr int kFilterEditorId = 3;

}  // namespace

bool GridWindow::IsFilterRowLine(int line) const {
  return line >= 0 && line < static_cast<int>(lines_.lines.size()) && lines_.lines[line].filter_row;
}

bool GridWindow::OnFilterRowKey(WPARAM key) {
  if (!IsFilterRowLine(0)) return false;
  if (IsFilterRowLine(FocusedListLine(list_))) {
    switch (key) {
      case VK_RETURN:
      case VK_F2:
        return view_.FocusedColumn() != nullptr && OpenFilterEditor(*view_.FocusedColumn());
      case VK_DOWN:
        SyncListFocus();  // back on the focused row
        return true;
      case VK_UP:
        return true;
      default:
        return false;
    }
  }
  if (key != VK_UP || view_.FocusedRowIndex() > 0) return false;
  // The list's focus moves onto the filter row; the view keeps its focused row.
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  syncing_ = true;
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  state.state = LVIS_FOCUSED;
  SendMessageW(list_, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  SendMessageW(list_, LVM_ENSUREVISIBLE, 0, FALSE);
  syncing_ = false;
  return true;
}

bool GridWindow::OpenFilterEditor(TGridColumn& column) {
  if (!IsFilterRowLine(0) || !column.CanFilter() || !column.Visible()) return false;
  CloseCellEditor(false);
  CloseFilterEditor(true);
  // Still open means its filter could not be applied; the user stays in that editor.
  if (filter_editor_ != nullptr) return false;
  SendMessageW(list_, LVM_ENSUREVISIBLE, 0, FALSE);
  view_.SetFocusedColumn(&column);
  // The callback only posts, so it has returned before the window handles the request and destroys
  // the editor.
  filter_editor_ = std::make_unique<FilterRowEditor>(
      list_, kFilterEditorId, CellBounds(0, column), view_, column, font_,
      [this](bool apply) { PostMessageW(Handle(), kCloseFilterEditorMessage, apply ? 1 : 0, 0); });
  SetFocus(filter_editor_->FocusWindow());
  return true;
}

void GridWindow::CloseFilterEditor(bool apply) {
  if (filter_editor_ == nullptr) return;
  // Dropping the edit never calls Apply, so closing with false cannot be refused.
  if (apply && !filter_editor_->Apply()) {
    SetFocus(filter_editor_->FocusWindow());
    return;
  }
  filter_editor_.reset();
  SetFocus(list_);
  Refresh();
}

}  // namespace framework::grid
