#pragma once

#include <string>

#include "platform/program_launcher.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// The process's current folder changed for what runs in the scope (programs started then
// inherit it; a folder that cannot be entered is left as it is, with a debug-log line) and put
// back afterwards.
class CurrentFolderScope {
 public:
  CurrentFolderScope(platform::ProgramLauncher& launcher, DebugLog& log, const std::string& folder);
  ~CurrentFolderScope();
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

 private:
  platform::ProgramLauncher& launcher_;
  std::string previous_;
};

}  // namespace qex
