#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace qex::e2e {

// What a setup may change on the machine, read from outside the setup: the files and folders
// below some roots (each with its bytes) and registry keys with everything below them (each
// value with its type and data).
struct MachineSnapshot {
  // Path (folders end with "\") to the file's bytes.
  std::map<std::string, std::string> files;
  // "<root>\<key>" (and "<root>\<key>\\<value name>" with type and data) to a text.
  std::map<std::string, std::string> registry;

  bool operator==(const MachineSnapshot&) const = default;
};

struct RegistryRoot {
  HKEY root;
  std::string key;
};

// Reads the trees below `folders` (skipping the paths that start with one of `skipped`, compared
// without case) and the registry keys (a missing key is recorded as missing).
MachineSnapshot TakeSnapshot(const std::vector<std::string>& folders,
                             const std::vector<std::string>& skipped,
                             const std::vector<RegistryRoot>& keys);

// The entries that differ, one a line ("+ path" new, "- path" gone, "* path" changed).
std::string Differences(const MachineSnapshot& before, const MachineSnapshot& after);

}  // namespace qex::e2e
