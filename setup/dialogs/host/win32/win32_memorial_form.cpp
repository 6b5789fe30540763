/*
 * Shows a small fixed form and runs a message loop of its own until that form is gone. The form is
 * built completely before it is shown, then the owner is disabled, and the loop ends once the
 * window procedure or the default handling of the close button has destroyed the window. The
 * pictures are owned by the showing function, so they are released only after the loop.
 */
#include "setup/dialogs/host/win32/win32_memorial_form.h"

#include "platform/win32/program_icon.h"
#include "setup/dialogs/host/win32/win32_wizard_artwork.h"

namespace qex {
namespace {

// The client area's size; the frame is added in CentredBounds.
constexpr int kMemorialWidth = 380;
constexpr int kMemorialHeight = 120;
constexpr char kMemorialLines[][64] = {"For those who built this wizard with us,",
                                       "and whose work lives on in every setup."};

LRESULT CALLBACK MemorialFormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Static controls take no focus, so the key arrives here as long as the form itself has it.
  if (message == WM_KEYDOWN && wparam == VK_ESCAPE) {
    DestroyWindow(window);
    return 0;
  }
  // The labels' text is drawn without a box of its own, on the same colour as the form's
  // background.
  if (message == WM_CTLCOLORSTATIC) {
    SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// The form's outer bounds for a client area of the memorial's size, centred on `owner`.
RECT CentredBounds(HWND owner, DWORD style, DWORD ex_style) {
  RECT bounds{0, 0, kMemorialWidth, kMemorialHeight};
  // This may move left and top below zero, so only the width and height are used afterwards.
  AdjustWindowRectEx(&bounds, style, FALSE, ex_style);
  RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner != nullptr) GetWindowRect(owner, &around);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  // An outer size of 386 x 149 on a 1920 x 1080 screen without an owner gives left 767 and top
  // 465.
  const int left = around.left + (around.right - around.left - width) / 2;
  const int top = around.top + (around.bottom - around.top - height) / 2;
  return {left, top, left + width, top + height};
}

}  // namespace

void ShowMemorialWindow(HWND owner) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = MemorialFormProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hIcon = platform::ProgramIcon();
  window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window_class.lpszClassName = kMemorialFormClass;
  // The class stays registered, so a second call fails here without harm and the form uses the
  // first registration.
  RegisterClassA(&window_class);

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
  const RECT bounds = CentredBounds(owner, style, ex_style);
  HWND form = CreateWindowExA(ex_style, kMemorialFormClass, kMemorialFormCaption, style,
                              bounds.left, bounds.top, bounds.right - bounds.left,
                              bounds.bottom - bounds.top, owner, nullptr, instance, nullptr);
  if (form == nullptr) return;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The pictures outlive the form: its picture controls only show them.
  const GdiBitmap pictures[] = {MemorialPicture(0, face), MemorialPicture(1, face)};
  for (int i = 0; i < 2; ++i) {
    // The pictures stand at x = 16 and x = 316, which leaves 16 pixels at either side; the labels
    // run from 72 to 308, 8 pixels clear of both.
    HWND picture = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BITMAP,
                                   i == 0 ? 16 : kMemorialWidth - 64, 36, 48, 48, form, nullptr,
                                   instance, nullptr);
    SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pictures[i].get()));
    HWND label =
        CreateWindowExA(0, "STATIC", kMemorialLines[i], WS_CHILD | WS_VISIBLE | SS_CENTER, 72,
                        40 + i * 22, kMemorialWidth - 144, 20, form, nullptr, instance, nullptr);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
  }
  // An owner that was already disabled must not be enabled at the end.
  const bool owner_enabled = owner != nullptr && IsWindowEnabled(owner);
  if (owner_enabled) EnableWindow(owner, FALSE);
  ShowWindow(form, SW_SHOW);
  SetForegroundWindow(form);
  // Without the focus the form would not receive Esc.
  SetFocus(form);
  MSG message{};
  while (IsWindow(form)) {
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
      // A WM_QUIT taken here is posted again with its exit code, so that the caller's message loop
      // ends too.
      PostQuitMessage(static_cast<int>(message.wParam));
      DestroyWindow(form);
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (owner_enabled) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
}

}  // namespace qex
