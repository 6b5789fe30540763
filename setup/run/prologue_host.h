#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qex {

// What the prologue and the bootstrap ask of the parts of the engine around them: validation,
// the pin list, the native change logs and the language chooser. Part of the script host.
class PrologueHost {
 public:
  virtual ~PrologueHost() = default;

  // Validates the script (CompileScript); -1 when it may run, else with the reason in `message`.
  virtual int CompileScript(std::string& message) = 0;

  // The pin list of shortcuts.
  virtual void LoadPinList(const std::string& file) = 0;

  // The native engine's four change logs exist for the package folder.
  virtual bool NativeChangeLogsExist(const std::string& package_folder) = 0;

  // Offers the languages in the language chooser with `selected` (an index) preselected and
  // waits for the user; the index chosen, nullopt when the user cancelled.
  virtual std::optional<int> ChooseLanguage(const std::vector<std::string>& languages,
                                            int selected) = 0;
};

}  // namespace qex
