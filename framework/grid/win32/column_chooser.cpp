/*
 * Lists a view's hidden columns in a popup tool window with a list box. Refresh fills the list
 * and, in the same order, a vector of column pointers, so the index of a double-clicked line leads
 * to its column. The window changes only the view and relies on the grid to refresh or close it in
 * answer.
 */
#include "framework/grid/win32/column_chooser.h"

#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

constexpr int kChooserListId = 1;
constexpr int kChooserWidth = 180;
constexpr int kChooserHeight = 220;

}  // namespace

ColumnChooser::ColumnChooser(HWND owner, TGridView& view, HFONT font) : view_(view) {
  RECT owner_bounds{};
  GetWindowRect(owner, &owner_bounds);
  // Near the owner's top right corner: with the owner's right edge at 1000 the window spans 804 to
  // 984.
  const RECT bounds{owner_bounds.right - kChooserWidth - 16, owner_bounds.top + 40,
                    owner_bounds.right - 16, owner_bounds.top + 40 + kChooserHeight};
  if (!CreateControl(L"QexGridColumnChooser", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                     WS_EX_TOOLWINDOW, owner, bounds, 0, L"Wybór kolumn")) {
    return;
  }
  RECT client{};
  GetClientRect(Handle(), &client);
  list_ =
      CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0,
                      client.right, client.bottom, Handle(),
                      reinterpret_cast<HMENU>(kChooserListId), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  Refresh();
  // Shown without being activated, so the keyboard focus stays where it was.
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

void ColumnChooser::Refresh() {
  hidden_.clear();
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < view_.ColumnCount(); ++i) {
    TGridColumn& column = view_.Column(i);
    // A grouped column is left out even when it is not visible.
    if (column.Visible() || column.IsGrouped()) continue;
    // The list box has no sorting style, so the new line gets the same index as this entry.
    hidden_.push_back(&column);
    SendMessageW(list_, LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(platform::ToWide(column.Caption(), CP_UTF8).c_str()));
  }
}

LRESULT ColumnChooser::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      MoveWindow(list_, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wparam) == kChooserListId && HIWORD(wparam) == LBN_DBLCLK) {
        const LRESULT index = SendMessageW(list_, LB_GETCURSEL, 0, 0);
        // LB_GETCURSEL answers -1 when no line is selected.
        if (index >= 0 && index < static_cast<LRESULT>(hidden_.size())) {
          // Showing the column refreshes the grid, which lists the hidden columns again.
          hidden_[index]->SetVisible(true);
        }
      }
      return 0;
    case WM_CLOSE:
      view_.SetCustomizationFormVisible(false);  // the grid then closes this window
      return 0;
    default:
      return ControlWindow::HandleMessage(message, wparam, lparam);
  }
}

}  // namespace framework::grid
