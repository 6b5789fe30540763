/*
 * Finds a window by walking the top-level windows with a callback, which receives the wanted
 * values and returns its result through one Search structure.
 */
#include "setup/dialogs/host/win32/window_finder.h"

#include <cstring>

namespace qex {
namespace {

struct Search {
  DWORD process_id;
  const char* window_class;
  const char* caption;
  HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM parameter) {
  Search& search = *reinterpret_cast<Search*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.process_id || !IsWindowVisible(window)) return TRUE;
  char text[256] = {};
  char window_class[256] = {};
  GetClassNameA(window, window_class, sizeof window_class);
  GetWindowTextA(window, text, sizeof text);
  // Both comparisons are exact and case-sensitive; texts are cut at 255 characters, so a longer
  // caption never matches.
  if (std::strcmp(window_class, search.window_class) != 0 ||
      std::strcmp(text, search.caption) != 0) {
    return TRUE;
  }
  search.found = window;
  // Ends the walk at the first match. EnumWindows then returns FALSE as well, so its result says
  // nothing about failure.
  return FALSE;
}

}  // namespace

HWND FindVisibleProcessWindow(DWORD process_id, const char* window_class, const char* caption) {
  Search search{process_id, window_class, caption};
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace qex
