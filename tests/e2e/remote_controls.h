#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qex::e2e {

// Reading the common controls of another process's windows, whose messages carry pointers that
// the system does not copy between processes: the structures are placed in that process's
// memory.

// The text of the tree view's selected node; empty without one.
std::string SelectedTreeText(HWND tree);
// The texts of the list view's items, in order.
std::vector<std::string> ListViewTexts(HWND list);
// The bounds of the list view's item (its client coordinates).
RECT ListViewItemRect(HWND list, int item);

// A control's text (an edit's content, which another process's GetWindowText does not see).
std::string ControlText(HWND control);
// The texts of a list box's or combo box's items.
std::vector<std::string> ListBoxTexts(HWND list);
std::vector<std::string> ComboBoxTexts(HWND combo);

// The page's child window at a point of its client area, that window's bounds there and its
// class.
struct PageChild {
  HWND window = nullptr;
  RECT bounds{};
  std::string window_class;
};
PageChild ChildAt(HWND page, int x, int y);

// Waits up to ten seconds for `holds` to hold; whether it did.
template <typename Condition>
bool WaitUntil(Condition holds) {
  for (int poll = 0; poll < 200; ++poll) {
    if (holds()) return true;
    Sleep(50);
  }
  return holds();
}

}  // namespace qex::e2e
