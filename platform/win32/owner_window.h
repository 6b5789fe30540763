#pragma once

#include <windows.h>

namespace platform {

// Creates a hidden window of its own class (registered on first use) whose messages go to
// `procedure`, with `owner` in its GWLP_USERDATA. A message-only window receives no broadcasts;
// otherwise it is a hidden top-level tool window, which also gets the shell's "TaskbarCreated".
// nullptr when the window cannot be created.
HWND CreateOwnerWindow(const wchar_t* class_name, WNDPROC procedure, void* owner,
                       bool message_only);

}  // namespace platform
