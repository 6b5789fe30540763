#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

#include "platform/win32/lazy_library.h"
#include "setup/dialogs/controls/trees/win32/win32_feature_menu.h"
#include "setup/dialogs/host/dialog_display.h"

namespace qex {

// The dialog runtime's windowing on Windows: the screen, sounds and the system libraries the
// dialogs load once. Dialog windows are Win32DialogWindow views of their host forms.
class Win32DialogDisplay : public DialogDisplay {
 public:
  Win32DialogDisplay() = default;
  Win32DialogDisplay(const Win32DialogDisplay&) = delete;
  Win32DialogDisplay& operator=(const Win32DialogDisplay&) = delete;

  std::unique_ptr<DialogWindow> CreateDialogWindow(TPoolTemplate& form) override;
  bool TakesDialogKeys(platform::WindowHandle window) override;
  DialogSize ScreenSize() override;
  bool ThemesActive() override;
  void RestoreWindow(platform::WindowHandle window) override;
  void PlaySoundAsync(const std::string& file) override;
  void ShowMemorialForm(platform::WindowHandle owner) override;

  // Loads the rich edit library when it is not yet; true when rich edit controls are available.
  bool LoadRichEdit() { return rich_edit_.Get<FARPROC>("CreateTextServices") != nullptr; }
  // File-system folder completion for an edit, when the shell offers it.
  void EnableFolderAutoComplete(HWND edit);
  // Hides the caption text and icon of the window's themed frame, when the system can.
  void HideFrameCaption(HWND window);
  // Lets the composited frame reach into the client area by the given margins (all -1: the
  // whole window), when the system can.
  void ExtendFrameIntoClient(HWND window, int left, int right, int top, int bottom);
  // The images of the feature trees and their install-state menu, shared by every dialog.
  FeatureImages& Features() { return feature_images_; }
  // The visual-styles library (uxtheme.dll, from the system folder when first used).
  platform::LazyLibrary& ThemeLibrary() { return themes_; }

 private:
  // Loaded when first needed: a silent run or one without such controls never loads them.
  platform::LazyLibrary rich_edit_{"riched20.dll"};
  platform::LazyLibrary shell_lightweight_{"shlwapi.dll"};
  platform::LazyLibrary themes_{"uxtheme.dll"};
  platform::LazyLibrary window_manager_{"dwmapi.dll"};
  platform::LazyLibrary sound_{"winmm.dll"};
  std::once_flag controls_registered_;
  FeatureImages feature_images_;
};

}  // namespace qex
