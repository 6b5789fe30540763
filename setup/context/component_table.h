#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qex {

// The run's component table: ordered text lists that the component statements, the wizard's
// feature tree and the feature-selections file share (operations in setup/components/). Main
// thread only.
struct ComponentTable {
  // One entry per defined component, in definition order; "A\B" is a sub-component of "A".
  std::vector<std::string> Names;
  // Parallel to Names: "TRUE" or "FALSE".
  std::vector<std::string> Selected;
  // Parallel to Names, possibly shorter (a missing entry counts as empty).
  std::vector<std::string> Descriptions;
  // Alternating name, size in bytes (decimal); seeded from the script's component sizes. The
  // clear step keeps it.
  std::vector<std::string> Sizes;
  std::vector<std::string> Deleted;
  std::vector<std::string> Hidden;
  // Components whose choice the user may not change.
  std::vector<std::string> Locked;
  // Total size of what the installed instance had selected (maintenance), else 0.
  int64_t InstalledSize = 0;
  // The installer-cache folder named by the installed instance's saved selections.
  std::string PreviousInstallerCache;
};

}  // namespace qex
