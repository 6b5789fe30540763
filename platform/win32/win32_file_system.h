#pragma once

#include "platform/file_system.h"

namespace platform {

class Win32FileSystem : public FileSystem {
 public:
  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFile(const std::string& path, std::string_view bytes) override;
  void SetFileApisToAnsi() override;
};

}  // namespace platform
