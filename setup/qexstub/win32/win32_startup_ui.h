#pragma once

#include <windows.h>

#include "setup/dialogs/win32/win32_pictures.h"
#include "setup/startup/startup_ui.h"

namespace qex {

// The start-up windows as real Win32 windows: the splash (a borderless window showing
// setup.bmp), the progress form (caption without border icons, client area 369 x 89, Tahoma,
// picture, text and progress bar), error boxes and the language chooser. On Windows XP and later
// the picture is the program's logo, written to a file and loaded from there; before XP it is a
// stock icon.
class Win32StartupUi : public StartupUi {
 public:
  explicit Win32StartupUi(bool windows_xp_or_later);
  Win32StartupUi(const Win32StartupUi&) = delete;
  Win32StartupUi& operator=(const Win32StartupUi&) = delete;
  ~Win32StartupUi() override;

  std::string ShowStartupForms(const std::string& splash_bitmap, const std::string& caption,
                               const std::string& text, const std::string& logo_file) override;
  std::string ReloadLogo(const std::string& logo_file) override;
  void SetStartupProgress(int maximum, int position) override;
  void StepStartupProgress() override;
  void CloseStartupForms() override;
  void ShowError(const std::string& text, const std::string& caption, bool owned) override;
  void ProcessMessages() override;
  std::optional<int> ChooseLanguage(const std::vector<std::string>& languages, int selected,
                                    const LanguageChooserTexts& texts) override;

  HWND progress_form() const { return progress_form_; }
  HWND splash() const { return splash_; }
  // The logo's picture control; null before XP and while no form shows.
  HWND logo() const { return logo_; }

 private:
  void PrepareForms();
  std::string LoadLogo(const std::string& logo_file);
  void Repaint();

  bool windows_xp_or_later_;
  HFONT font_ = nullptr;
  HBITMAP splash_bitmap_ = nullptr;
  HWND splash_ = nullptr;
  HWND progress_form_ = nullptr;
  HWND progress_bar_ = nullptr;
  HWND logo_ = nullptr;
  GdiBitmap logo_bitmap_;
};

}  // namespace qex
