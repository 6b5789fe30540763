/*
 * Finds the way from the desktop to a folder and builds the lines of the shell combo from it.
 * ShellChain climbs parent by parent and reverses the result; ComboLines then descends along that
 * chain, recursing once for each line. SameShellId is the one comparison used throughout, so ids
 * and paths that differ in case or a trailing backslash still meet.
 */
#include "setup/dialogs/controls/shell/shell_navigation.h"

#include <algorithm>

#include "setup/dialogs/controls/files/folder_listing.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// Deeper than any folder: a namespace that loops ends here.
constexpr size_t kMaxChainLength = 256;

// Adds the folder's line and, where it is on the way to the folder shown or holds the drives,
// the lines below it.
class ComboLines {
 public:
  ComboLines(platform::ShellNamespace& shell, const std::string& id)
      : shell_(shell), chain_(ShellChain(shell, id)), drives_parent_(shell.DrivesFolderId()) {}

  std::vector<ShellComboEntry> Lines() {
    if (std::optional<platform::ShellItem> desktop = shell_.Item("")) Add(*desktop, 0);
    // The lines are moved out, so an object serves one call.
    return std::move(lines_);
  }

 private:
  bool OnChain(const std::string& id, size_t* depth) const {
    for (size_t i = 0; i < chain_.size(); ++i) {
      if (SameShellId(chain_[i], id)) {
        *depth = i;
        return true;
      }
    }
    return false;
  }
  bool HoldsDrives(const std::string& id) const {
    return drives_parent_.has_value() && SameShellId(*drives_parent_, id);
  }

  void Add(const platform::ShellItem& item, int level) {
    lines_.push_back({item, level});
    size_t depth = 0;
    const bool on_chain = OnChain(item.id, &depth);
    if (level == 0 || HoldsDrives(item.id)) {
      for (const platform::ShellItem& child : shell_.Children(item.id, false)) {
        Add(child, level + 1);
      }
    } else if (on_chain && depth + 1 < chain_.size()) {
      if (std::optional<platform::ShellItem> next = shell_.Item(chain_[depth + 1])) {
        Add(*next, level + 1);
      }
    }
  }

  platform::ShellNamespace& shell_;
  std::vector<std::string> chain_;
  std::optional<std::string> drives_parent_;
  std::vector<ShellComboEntry> lines_;
};

}  // namespace

bool SameShellId(const std::string& a, const std::string& b) {
  return SameTextAscii(FolderPathText(a), FolderPathText(b));
}

std::vector<std::string> ShellChain(platform::ShellNamespace& shell, const std::string& id) {
  std::vector<std::string> chain;
  std::optional<std::string> current = id;
  // An unknown id skips the climb, so the result is the desktop alone. An empty id is the desktop
  // already and needs no lookup.
  if (!id.empty() && !shell.Item(id)) current.reset();
  while (current && !current->empty() && chain.size() < kMaxChainLength) {
    chain.push_back(*current);
    current = shell.ParentId(*current);
  }
  // Added whether the climb reached the desktop or ran out of parents, so callers can rely on a
  // chain that is never empty and starts with "".
  chain.push_back("");
  std::reverse(chain.begin(), chain.end());
  return chain;
}

std::vector<ShellComboEntry> ShellComboEntries(platform::ShellNamespace& shell,
                                               const std::string& id) {
  return ComboLines(shell, id).Lines();
}

std::string ShownShellFolder(const ControlState& state) {
  return state.Location.empty() ? state.ShellId : state.Location;
}

bool ShowsShellItem(const ControlState& state, const platform::ShellItem& item) {
  if (state.Location.empty()) return SameShellId(item.id, state.ShellId);
  return SameShellId(item.path, state.Location) || SameShellId(item.id, state.Location);
}

}  // namespace qex
