#include "platform/fake/fake_file_system.h"

namespace platform {
namespace {

std::string WithoutTrailingSeparators(std::string path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

}  // namespace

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

bool FakeFileSystem::AppendFile(const std::string& path, std::string_view bytes) {
  if (failing_paths.contains(path)) return false;
  auto it = files.find(path);
  if (it == files.end()) return false;
  it->second.append(bytes);
  return true;
}

std::optional<uint32_t> FakeFileSystem::Attributes(const std::string& path) {
  if (failing_paths.contains(path)) return std::nullopt;
  if (files.contains(path)) {
    auto it = file_attributes.find(path);
    return it == file_attributes.end() ? kFileAttributeArchive : it->second;
  }
  if (folders.contains(WithoutTrailingSeparators(path))) return kFileAttributeDirectory;
  return std::nullopt;
}

bool FakeFileSystem::CreateFolderTree(const std::string& path) {
  std::string folder = WithoutTrailingSeparators(path);
  if (folder.empty() || failing_paths.contains(folder)) return false;
  for (size_t i = 0; i < folder.size(); ++i) {
    if ((folder[i] == '\\' || folder[i] == '/') && i > 0) folders.insert(folder.substr(0, i));
  }
  folders.insert(folder);
  return true;
}

bool FakeFileSystem::DeleteFile(const std::string& path) {
  if (failing_paths.contains(path)) return false;
  file_attributes.erase(path);
  return files.erase(path) != 0;
}

int FakeFileSystem::DriveType(const std::string& path) {
  if (path.size() < 2 || path[1] != ':') return kDriveNoRootDir;
  const char letter =
      (path[0] >= 'a' && path[0] <= 'z') ? static_cast<char>(path[0] - 32) : path[0];
  auto it = drive_types.find(letter);
  return it == drive_types.end() ? kDriveFixed : it->second;
}

}  // namespace platform
