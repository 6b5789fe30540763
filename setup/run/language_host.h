#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qex {

// What the run asks of the translations and the language chooser.
class LanguageHost {
 public:
  virtual ~LanguageHost() = default;

  // Loads the translation lists and the shared message texts of a language; returns the run
  // language afterwards (empty when loading failed).
  virtual std::string LoadLanguage(const std::string& language) = 0;
  // Offers the languages in the language chooser with `selected` (an index) preselected and
  // waits for the user; the index chosen, nullopt when the user cancelled.
  virtual std::optional<int> ChooseLanguage(const std::vector<std::string>& languages,
                                            int selected) = 0;
};

}  // namespace qex
