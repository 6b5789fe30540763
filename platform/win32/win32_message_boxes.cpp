#include "platform/win32/win32_message_boxes.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform {

int Win32MessageBoxes::Show(uintptr_t owner, const std::string& text, const std::string& caption,
                            uint32_t style) {
  return MessageBoxA(reinterpret_cast<HWND>(owner), text.c_str(), caption.c_str(), style);
}

int Win32MessageBoxes::ShowUtf8(uintptr_t owner, const std::string& text,
                                const std::string& caption, uint32_t style) {
  return MessageBoxW(reinterpret_cast<HWND>(owner), ToWide(text, CP_UTF8).c_str(),
                     ToWide(caption, CP_UTF8).c_str(), style);
}

}  // namespace platform
