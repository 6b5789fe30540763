/*
 * Gives the dialog runtime its windows, screen facts and sounds, and gives dialog windows optional
 * effects from system libraries. Those library functions are looked up by name at each call, and a
 * missing one turns the call into a no-op or a plain "no" instead of an error. The common control
 * classes are registered on the way to the first dialog window.
 */
#include "setup/dialogs/host/win32/win32_dialog_display.h"

#include <commctrl.h>
#include <mmsystem.h>

#include "platform/win32/common_controls.h"
#include "setup/dialogs/host/win32/win32_dialog_window.h"
#include "setup/dialogs/host/win32/win32_memorial_form.h"

namespace qex {

namespace {

constexpr DWORD kAutoCompleteFileSystemDirectories = 0x20;

}  // namespace

std::unique_ptr<DialogWindow> Win32DialogDisplay::CreateDialogWindow(TPoolTemplate& form) {
  // The common controls are registered before the first dialog makes its controls, never in a
  // run that shows none: their library would load for nothing.
  std::call_once(controls_registered_, [] {
    platform::InitCommonControlClasses(ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS |
                                       ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES |
                                       ICC_LISTVIEW_CLASSES);
  });
  return std::make_unique<Win32DialogWindow>(form, *this);
}

bool Win32DialogDisplay::TakesDialogKeys(platform::WindowHandle window) {
  return Win32DialogWindow::IsDialogWindow(reinterpret_cast<HWND>(window));
}

DialogSize Win32DialogDisplay::ScreenSize() {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool Win32DialogDisplay::ThemesActive() {
  using IsAppThemedFunction = BOOL(WINAPI*)();
  auto is_themed = themes_.Get<IsAppThemedFunction>("IsAppThemed");
  // Without the function the answer is that no themes are active.
  return is_themed != nullptr && is_themed() != FALSE;
}

void Win32DialogDisplay::RestoreWindow(platform::WindowHandle window) {
  HWND hwnd = reinterpret_cast<HWND>(window);
  if (hwnd == nullptr) return;
  ShowWindow(hwnd, SW_SHOW);
  BringWindowToTop(hwnd);
  // SendMessageA returns only after the window has handled the restore, so the foreground call
  // below comes after it.
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  SetForegroundWindow(hwnd);
}

void Win32DialogDisplay::PlaySoundAsync(const std::string& file) {
  using PlaySoundFunction = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);
  if (auto play = sound_.Get<PlaySoundFunction>("PlaySoundA")) {
    // The call returns while the sound still plays, and a file that cannot be found stays silent
    // instead of giving the system's default sound.
    play(file.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
  }
}

void Win32DialogDisplay::ShowMemorialForm(platform::WindowHandle owner) {
  ShowMemorialWindow(reinterpret_cast<HWND>(owner));
}

void Win32DialogDisplay::HideFrameCaption(HWND window) {
  struct ThemeOptions {
    DWORD flags;
    DWORD mask;
  };
  constexpr int kNonClientAttributes = 1;
  constexpr DWORD kNoCaptionNoIcon = 3;
  using SetAttributeFunction = HRESULT(WINAPI*)(HWND, int, void*, DWORD);
  if (auto set_attribute = themes_.Get<SetAttributeFunction>("SetWindowThemeAttribute")) {
    // The mask selects the bits to change and the flags give their new values. Using the same
    // value for both switches these two options on and leaves the others as they were.
    ThemeOptions options{kNoCaptionNoIcon, kNoCaptionNoIcon};
    set_attribute(window, kNonClientAttributes, &options, sizeof(options));
  }
}

void Win32DialogDisplay::ExtendFrameIntoClient(HWND window, int left, int right, int top,
                                               int bottom) {
  // The field order is the one the system function reads: left, right, top, bottom, unlike a RECT.
  // Reordering the fields would swap margins without any compile error.
  struct Margins {
    int left;
    int right;
    int top;
    int bottom;
  };
  using ExtendFunction = HRESULT(WINAPI*)(HWND, const Margins*);
  if (auto extend = window_manager_.Get<ExtendFunction>("DwmExtendFrameIntoClientArea")) {
    const Margins margins{left, right, top, bottom};
    extend(window, &margins);
  }
}

void Win32DialogDisplay::EnableFolderAutoComplete(HWND edit) {
  using AutoCompleteFunction = HRESULT(WINAPI*)(HWND, DWORD);
  if (auto auto_complete = shell_lightweight_.Get<AutoCompleteFunction>("SHAutoComplete")) {
    auto_complete(edit, kAutoCompleteFileSystemDirectories);
  }
}

}  // namespace qex
