#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qex {

// Texts of the language chooser, from the message table.
struct LanguageChooserTexts {
  std::string Caption;
  std::string Prompt;
  std::string Ok;
  std::string Cancel;
};

// The windows of the setup program's start-up: the splash and progress forms, its error boxes
// and the language chooser. No message loop runs while they show: each change is painted at
// once. The program entry hands the real windows; tests hand a recording one.
class StartupUi {
 public:
  virtual ~StartupUi() = default;

  // Creates and shows the start-up forms: the splash with `splash_bitmap` above the progress
  // form when that picture is given, else the progress form alone, centred. The progress form
  // shows `caption` and `text` and the logo picture `logo_file` written beside the setup's files.
  // Returns what kept the logo from being written or shown; empty when nothing did.
  virtual std::string ShowStartupForms(const std::string& splash_bitmap, const std::string& caption,
                                       const std::string& text, const std::string& logo_file) = 0;
  // The progress form's logo loads `logo_file` again; a picture that cannot be loaded leaves the
  // one shown. Returns what went wrong; empty when nothing did.
  virtual std::string ReloadLogo(const std::string& logo_file) = 0;
  // The progress bar: range 0 to `maximum`, at `position`.
  virtual void SetStartupProgress(int maximum, int position) = 0;
  virtual void StepStartupProgress() = 0;
  // Hides and frees the start-up forms.
  virtual void CloseStartupForms() = 0;

  // A message box with the error icon, owned by the progress form when `owned` and it exists.
  virtual void ShowError(const std::string& text, const std::string& caption, bool owned) = 0;

  // The modal language chooser with `languages`, `selected` preselected; the index chosen, or
  // nullopt when the user cancelled or closed it.
  virtual std::optional<int> ChooseLanguage(const std::vector<std::string>& languages, int selected,
                                            const LanguageChooserTexts& texts) = 0;
};

}  // namespace qex
