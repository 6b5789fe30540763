#pragma once

#include <windows.h>

namespace qex {

// The window class and caption of the memorial form.
inline constexpr char kMemorialFormClass[] = "QexMemorialForm";
inline constexpr char kMemorialFormCaption[] = "In Loving Memory Of...";

// Shows the memorial form (two pictures and two labels, stay-on-top, centred on its owner or,
// without one, on the screen) modally: the owner is disabled until the user closes the form
// (its close button or Esc).
void ShowMemorialWindow(HWND owner);

}  // namespace qex
