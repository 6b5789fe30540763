/*
 * Builds modal dialogs from code instead of resource templates. RunModalForm opens an empty dialog
 * and waits for it to end; during WM_INITDIALOG the caller's procedure uses SetUpForm for the
 * final size and CreateFormControls for the content.
 */
#include "framework/grid/win32/form_controls.h"

#include "platform/win32/dialog_template.h"

namespace framework::grid {

// Turns each item's edges into a position and size: {392, 220, 458, 242} becomes a 66 x 22 control
// at 392, 220. The font stays the caller's and must outlive the controls.
void CreateFormControls(HWND form, std::span<const FormControl> controls, HFONT font) {
  for (const FormControl& item : controls) {
    const HWND control = CreateWindowExW(
        item.ex_style, item.window_class, item.text, item.style | WS_CHILD | WS_VISIBLE,
        item.bounds.left, item.bounds.top, item.bounds.right - item.bounds.left,
        item.bounds.bottom - item.bounds.top, form,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
}

void SetUpForm(HWND form, const wchar_t* caption, HFONT font, int width, int height) {
  SetWindowTextW(form, caption);
  SendMessageW(form, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  RECT frame{0, 0, width, height};
  // Grows the client size by the form's actual frame. The resulting left and top can be negative,
  // so the outer size is taken as a difference.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(form, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(form, GWL_EXSTYLE)));
  const int outer_width = frame.right - frame.left;
  const int outer_height = frame.bottom - frame.top;
  SetWindowPos(form, nullptr, (GetSystemMetrics(SM_CXSCREEN) - outer_width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - outer_height) / 2, outer_width, outer_height,
               SWP_NOZORDER);
}

// The buffer has room for the terminator, which the resize drops again.
std::wstring ControlText(HWND control) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void RunModalForm(HWND owner, int width, int height, DLGPROC procedure, LPARAM data) {
  platform::DialogTemplate form;
  // The template counts in dialog units, so this size is only provisional until SetUpForm sets
  // pixels.
  form.Header(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
              static_cast<short>(width / 2), static_cast<short>(height / 2));
  // Returns once the procedure calls EndDialog. The dialog's result is not passed on, so callers
  // report the outcome through `data`.
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), form.Get(), owner, procedure, data);
}

}  // namespace framework::grid
