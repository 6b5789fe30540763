#pragma once

#include <string>

namespace qex {

// What the prologue and the bootstrap ask of the parts of the engine around them besides the
// dialogs, the engine cache and the languages: validation, the pin list and the installer's
// property queue. Part of the script host.
class PrologueHost {
 public:
  virtual ~PrologueHost() = default;

  // Validates the script (CompileScript); -1 when it may run, else with the reason in `message`.
  virtual int CompileScript(std::string& message) = 0;

  // The pin list of shortcuts.
  virtual void LoadPinList(const std::string& file) = 0;

  // Queues a property for the installer's next run.
  virtual void QueueInstallerProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace qex
