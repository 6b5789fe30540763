#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Files and folders as the setup engine sees them. Paths are ANSI byte strings.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Reads a whole file while denying writes to others. nullopt when it cannot be opened or read.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  // Creates (or truncates) the file and writes the bytes. False when that fails.
  virtual bool WriteFile(const std::string& path, std::string_view bytes) = 0;
  // Makes the process's file calls take ANSI rather than OEM code-page names.
  virtual void SetFileApisToAnsi() = 0;
};

}  // namespace platform
