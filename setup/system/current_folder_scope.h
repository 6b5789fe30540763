#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The process's current folder changed for what runs in the scope (programs started then
// inherit it; a folder that cannot be entered is left as it is, with a debug-log line) and put
// back afterwards.
class CurrentFolderScope {
 public:
  CurrentFolderScope(RunContext& ctx, const std::string& folder);
  ~CurrentFolderScope();
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

 private:
  RunContext& ctx_;
  std::string previous_;
};

}  // namespace qex
