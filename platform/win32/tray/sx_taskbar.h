#pragma once

#include <windows.h>

namespace platform {

// Geometry of the taskbar and its notification area.

// Edges of the screen the taskbar can stand on.
enum class TaskbarEdge { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

// The taskbar window ("Shell_TrayWnd"); nullptr when there is none.
HWND FindTrayWindow();
// ABS_AUTOHIDE and ABS_ALWAYSONTOP bits of the taskbar.
UINT GetTaskbarState();
// The bottom when there is no taskbar.
TaskbarEdge GetTaskbarEdge();
// The work area; unless the taskbar stays on top without hiding, its side on the taskbar's edge
// ends at the taskbar's inner border.
RECT GetWorkAreaRect();
// An auto-hidden taskbar is brought out (the cursor goes to its edge) and awaited, at most 2 s.
void ShowAutoHideTaskbar();
// The screen rectangle of the notification-area button of the icon (window, id). Without such a
// button, unless `no_fallback`, on Windows XP and later a 16 x 16 square inside the notification
// area. True only when the button was found.
bool GetTrayIconRect(HWND window, UINT id, RECT& rect, bool no_fallback);
// The point lies on the notification area.
bool IsPointInTray(POINT point);

}  // namespace platform
