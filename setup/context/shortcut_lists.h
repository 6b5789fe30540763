#pragma once

#include <string>
#include <vector>

namespace qex {

// The shortcut settings of Windows 7 and later that the shortcut statements collect on both
// install paths, applied to the shortcuts once they exist. Main thread.
struct ShortcutLists {
  // Pairs shortcut file, application identifier.
  std::vector<std::string> AppIds;
  // Shortcut files kept out of the Start menu's list of new programs.
  std::vector<std::string> NewInstallExclusions;
  // Entries "<shortcut file>|<pin flags>|<target>".
  std::vector<std::string> Pins;
};

}  // namespace qex
