#pragma once

#include <windows.h>

#include <vector>

#include "framework/grid/grid_view.h"
#include "framework/grid/win32/control_window.h"

namespace framework::grid {

// The grid's column customization form ("Wybór kolumn"): a small tool window over the grid
// listing the view's hidden columns; a double click on one shows it again. Closing the window
// hides the form in the view.
class ColumnChooser : public ControlWindow {
 public:
  ColumnChooser(HWND owner, TGridView& view, HFONT font);

  // Lists the hidden columns again.
  void Refresh();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  TGridView& view_;
  HWND list_ = nullptr;
  std::vector<TGridColumn*> hidden_;
};

}  // namespace framework::grid
