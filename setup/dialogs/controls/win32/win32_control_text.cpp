/*
 * Reads a window's ANSI text and turns the model's colours into GDI ones.
 */
#include <algorithm>

#include "platform/win32/buffer_text.h"
#include "setup/dialogs/controls/win32/win32_control_view.h"

namespace qex {

std::string WindowText(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  return platform::BufferText(text.data(), static_cast<size_t>(std::max(length, 0)), text.size());
}

COLORREF ToColorRef(int32_t colour, COLORREF fallback) {
  const uint32_t value = static_cast<uint32_t>(colour);
  // The low byte is the system colour index: 0xFF000005 gives GetSysColor(5). Any other nonzero
  // top byte gives the fallback.
  if ((value & 0xFF000000u) == 0xFF000000u) return GetSysColor(static_cast<int>(value & 0xFF));
  if ((value & 0xFF000000u) != 0) return fallback;
  return value & 0xFFFFFF;
}

}  // namespace qex
