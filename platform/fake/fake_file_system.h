#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace platform {

// Files held in memory. Paths are compared as given; tests inject failures by path.
class FakeFileSystem : public FileSystem {
 public:
  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFile(const std::string& path, std::string_view bytes) override;
  void SetFileApisToAnsi() override { ++ansi_switches; }

  std::map<std::string, std::string> files;
  std::set<std::string> failing_paths;
  int ansi_switches = 0;
};

}  // namespace platform
