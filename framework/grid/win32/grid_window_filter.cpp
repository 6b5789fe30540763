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

bool GridWindow::OpenFilterEditor(TGridColumn& column) {
  if (!IsFilterRowLine(0) || !column.CanFilter() || !column.Visible()) return false;
  CloseCellEditor(false);
  CloseFilterEditor(true);
  if (filter_editor_ != nullptr) return false;
  SendMessageW(list_, LVM_ENSUREVISIBLE, 0, FALSE);
  view_.SetFocusedColumn(&column);
  filter_editor_ = std::make_unique<FilterRowEditor>(
      list_, kFilterEditorId, CellBounds(0, column), view_, column, font_,
      [this](bool apply) { PostMessageW(Handle(), kCloseFilterEditorMessage, apply ? 1 : 0, 0); });
  SetFocus(filter_editor_->FocusWindow());
  return true;
}

void GridWindow::CloseFilterEditor(bool apply) {
  if (filter_editor_ == nullptr) return;
  if (apply && !filter_editor_->Apply()) {
    SetFocus(filter_editor_->FocusWindow());
    return;
  }
  filter_editor_.reset();
  SetFocus(list_);
  Refresh();
}

}  // namespace framework::grid
