/*
 * Hands a text to the Windows clipboard in a movable memory block, as UTF-16 with its closing
 * zero.
 */
#include "framework/grid/win32/clipboard_text.h"

#include <cstring>

#include "platform/win32/wide_text.h"

namespace framework::grid {

bool SetClipboardText(HWND owner, const std::string& text) {
  const std::wstring wide = platform::ToWide(text, CP_UTF8);
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return false;
  std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  // Once placed, the block belongs to the system and must not be freed here; after a failure it is
  // still ours.
  const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!placed) GlobalFree(memory);
  return placed;
}

}  // namespace framework::grid
