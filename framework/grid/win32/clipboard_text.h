#pragma once

#include <windows.h>

#include <string>

namespace framework::grid {

// Puts the UTF-8 text on the clipboard as Unicode text, for `owner`; false when the clipboard
// cannot be opened or the memory not had.
bool SetClipboardText(HWND owner, const std::string& text);

}  // namespace framework::grid
