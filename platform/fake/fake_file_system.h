#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace platform {

// Files and folders held in memory. Paths are compared as given (a folder also without its
// trailing backslash); tests inject failures by path.
class FakeFileSystem : public FileSystem {
 public:
  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFile(const std::string& path, std::string_view bytes) override;
  bool AppendFile(const std::string& path, std::string_view bytes) override;
  std::optional<uint32_t> Attributes(const std::string& path) override;
  bool CreateFolderTree(const std::string& path) override;
  void SetFileApisToAnsi() override { ++ansi_switches; }
  bool DeleteFile(const std::string& path) override;
  int DriveType(const std::string& path) override;

  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  // Attributes of a file other than the default "archive".
  std::map<std::string, uint32_t> file_attributes;
  std::set<std::string> failing_paths;
  int ansi_switches = 0;
  // Kind of each drive by its first letter (upper case); any other drive is fixed.
  std::map<char, int> drive_types;
};

}  // namespace platform
