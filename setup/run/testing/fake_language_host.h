#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/run/language_host.h"

namespace qex {

// Languages that load as asked and a chooser that answers `language_answer`.
class FakeLanguageHost : public LanguageHost {
 public:
  explicit FakeLanguageHost(std::vector<std::string>& calls) : calls_(calls) {}

  std::string LoadLanguage(const std::string& language) override {
    calls_.push_back("LoadLanguage " + language);
    return language_loads ? language : std::string();
  }
  // Records the languages offered; answers with `language_answer`.
  std::optional<int> ChooseLanguage(const std::vector<std::string>& languages,
                                    int selected) override {
    offered_languages = languages;
    if (language_answer == kPreselected) return selected;
    return language_answer;
  }

  bool language_loads = true;
  // The language chooser's answer: an index, nullopt to cancel, or kPreselected.
  static constexpr int kPreselected = -100;
  std::optional<int> language_answer = kPreselected;
  std::vector<std::string> offered_languages;

 private:
  std::vector<std::string>& calls_;
};

}  // namespace qex
