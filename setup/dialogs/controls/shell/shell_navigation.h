#pragma once

#include <string>
#include <vector>

#include "platform/shell_namespace.h"
#include "setup/dialogs/host/pool_template.h"

namespace qex {

// How the shell controls move through the shell's namespace.

// The folders from the desktop down to the item: their ids, the desktop's ("") first and the
// item's last; only the desktop's for an item the shell does not know.
std::vector<std::string> ShellChain(platform::ShellNamespace& shell, const std::string& id);

// A line of a shell combo: a folder and its indentation.
struct ShellComboEntry {
  platform::ShellItem Item;
  int Level = 0;
};
// The lines of a shell combo showing the folder `id`: the desktop, its folders, the folders of
// the one that holds the drives (the computer), and the folders from the desktop down to the
// folder shown, each one level below the folder holding it.
std::vector<ShellComboEntry> ShellComboEntries(platform::ShellNamespace& shell,
                                               const std::string& id);

// The id of the folder a shell control shows: its location, or for a folder without a path its
// shell id ("" the desktop).
std::string ShownShellFolder(const ControlState& state);
// The item is the folder the shell control shows.
bool ShowsShellItem(const ControlState& state, const platform::ShellItem& item);
// Two ids or paths of one item (any case, a trailing backslash aside).
bool SameShellId(const std::string& a, const std::string& b);

}  // namespace qex
