/*
 * Stands in for the start-up's forms in tests: the calls for forms, logo, progress and errors do
 * nothing or return an empty string, and the language chooser answers at once.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/startup/startup_ui.h"

namespace qex {

// A start-up without forms: the language chooser takes the language selected (its caption kept).
class NoUi : public StartupUi {
 public:
  std::string ShowStartupForms(const std::string&, const std::string&, const std::string&,
                               const std::string&) override {
    return {};
  }
  std::string ReloadLogo(const std::string&) override { return {}; }
  void SetStartupProgress(int, int) override {}
  void StepStartupProgress() override {}
  void CloseStartupForms() override {}
  void ShowError(const std::string&, const std::string&, bool) override {}
  std::optional<int> ChooseLanguage(const std::vector<std::string>&, int selected,
                                    const LanguageChooserTexts& texts) override {
    caption = texts.Caption;
    // Never nullopt, so a cancelled choice cannot be played with this class.
    return selected;
  }
  // Empty until the chooser is first called; each call overwrites it.
  std::string caption;
};

}  // namespace qex
