#include "platform/fake/fake_file_system.h"

namespace platform {

std::optional<std::string> FakeFileSystem::ReadFile(const std::string& path) {
  if (failing_paths.contains(path)) return std::nullopt;
  auto it = files.find(path);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

bool FakeFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
  if (failing_paths.contains(path)) return false;
  files[path] = std::string(bytes);
  return true;
}

}  // namespace platform
