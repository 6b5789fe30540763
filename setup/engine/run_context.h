#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "setup/engine/variable_manager.h"

namespace qex {

// The state of one setup run: what the engine keeps process-wide lives here, owned by the program
// entry (or by a test), together with the seams the core calls the platform through.
struct RunContext {
  explicit RunContext(platform::Platform seams) : seams(seams) {}
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  platform::Platform seams;

  // The script's variables: case-insensitive names, every read and write locked.
  TVariableManager VariableStore{false, true};
  // Set by /s or /qn; re-read from SILENT before each statement.
  bool SilentMode = false;
  // NAME=VALUE arguments of the command line: name line (upper-cased), value line, ...
  std::vector<std::string> CommandLineProperties;
};

}  // namespace qex
