#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/grid/grid_view.h"
#include "framework/grid/header_operations.h"
#include "framework/grid/res_strings.h"
#include "framework/grid/win32/control_window.h"
#include "framework/grid/win32/grid_window.h"

namespace framework::grid {

// The grid's form: a top-level window whose client area the grid window fills. RunModal shows
// it and runs the thread's messages until the form is closed (its close button, Alt+F4 or
// WM_CLOSE); then it is hidden, and RunModal may show it again. Handle() is null when the window
// could not be made. The view and the repository must outlive the form.
class GridForm : public ControlWindow {
 public:
  GridForm(const std::string& caption, TGridView& view, TcxGridPopupMenu menu,
           const TcxResourceStringsRepository* repository);

  GridWindow& Grid() const { return *grid_; }
  void RunModal();
  // Runs `operation` on the thread of the form `window`: at once when called there, else
  // through a message sent to the form, which its thread handles while it waits for messages.
  // False (nothing run) when the window is gone. `operation` must not throw.
  static bool RunOnFormThread(HWND window, const std::function<void()>& operation);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  std::unique_ptr<GridWindow> grid_;
  bool closed_ = false;
};

}  // namespace framework::grid
