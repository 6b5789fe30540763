#pragma once

#include <string>

namespace qex {

// What the prologue and the bootstrap ask of the parts of the engine around them besides the
// dialogs, the engine cache and the languages: validation and the pin list. Part of the script
// host.
class PrologueHost {
 public:
  virtual ~PrologueHost() = default;

  // Validates the script (CompileScript); -1 when it may run, else with the reason in `message`.
  virtual int CompileScript(std::string& message) = 0;
};

}  // namespace qex
