#pragma once

#include <map>
#include <string>

#include "setup/native/native_actions.h"

namespace qex {

// Simple actions for the engine's tests, each a do step that records its undo first. Their
// descriptions come from `descriptions` by statement number (comma text):
// - "Write Registry": root handle, key, value name, text (REG_SZ); a value that exists is kept
//   for the undo.
// - "Create Folder": folder.
// - "Install Files": path, content, "NEWER" when the new file is newer; an existing file goes
//   through the overwrite rule and is kept for the undo.
// - "Fail Step": a step that fails until `failures_left` runs out (error text: the description).
// - "Stop Here": records an undo entry, then reports that the run must stop (false).
struct NativeTestActions {
  std::map<int, std::string> descriptions;
  int failures_left = 0;
  // A crash (an exception) right after the run's entry of this number was written, before its
  // change is made; -1 for none.
  int crash_after_entries = -1;
  // Installs performed (by statement number), in order.
  std::vector<int> performed;
  NativeActionTable table;

  NativeTestActions();
};

}  // namespace qex
