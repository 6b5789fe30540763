#pragma once

#include "platform/file_system.h"

namespace platform {

class Win32FileSystem : public FileSystem {
 public:
  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFile(const std::string& path, std::string_view bytes) override;
  bool AppendFile(const std::string& path, std::string_view bytes) override;
  std::optional<uint32_t> Attributes(const std::string& path) override;
  bool CreateFolderTree(const std::string& path) override;
  void SetFileApisToAnsi() override;
  bool DeleteFile(const std::string& path) override;
  int DriveType(const std::string& path) override;
};

}  // namespace platform
