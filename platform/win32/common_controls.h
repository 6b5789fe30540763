#pragma once

#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>

namespace platform {

// The functions of the common controls library (comctl32.dll) that the program calls, bound from
// the system folder when first needed: the program imports nothing from it, so a library of that
// name beside the program is never loaded (the system does not protect this name). Each answers
// as its system function does when it fails when the library or the function is missing.

bool InitCommonControlClasses(DWORD classes);

HIMAGELIST CreateImageList(int width, int height, UINT flags, int initial, int grow);
bool DestroyImageList(HIMAGELIST list);
// The new image's index; -1 when it cannot be added.
int AddIconImage(HIMAGELIST list, HICON icon);
int AddMaskedImage(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
bool DrawImage(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
int ImageCount(HIMAGELIST list);

bool SetSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
bool RemoveSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id);
// The window's next procedure in its subclass chain (DefSubclassProc).
LRESULT DefaultSubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace platform
