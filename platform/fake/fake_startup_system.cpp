/*
 * Creates folders, files and instance locks in the shared in-memory file system. Creation refuses
 * a path that is listed as failing or already present. A lock is an entry in `held_locks` plus an
 * empty file; the lock object refers to both containers and removes both on destruction, so they
 * must outlive it.
 */
#include "platform/fake/fake_startup_system.h"

namespace platform {
namespace {

class FakeInstanceLock : public InstanceLock {
 public:
  FakeInstanceLock(std::set<std::string>& held, FakeFileSystem& files, std::string path)
      : held_(held), files_(files), path_(std::move(path)) {}
  ~FakeInstanceLock() override {
    held_.erase(path_);
    files_.files.erase(path_);
  }

 private:
  std::set<std::string>& held_;
  FakeFileSystem& files_;
  std::string path_;
};

std::string WithoutTrailingBackslash(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

bool FakeStartupSystem::CreateNewFolder(const std::string& path) {
  // Looked up and stored without its trailing backslashes, so "C:\\APP\\" and "C:\\APP" count as
  // one folder.
  std::string folder = WithoutTrailingBackslash(path);
  if (files_.failing_paths.contains(folder) || files_.Attributes(folder)) return false;
  files_.folders.insert(folder);
  return true;
}

bool FakeStartupSystem::CreateNewFile(const std::string& path) {
  if (files_.failing_paths.contains(path) || files_.Attributes(path)) return false;
  files_.files[path] = "";
  return true;
}

bool FakeStartupSystem::CopyFileReplacing(const std::string& source, const std::string& target) {
  auto bytes = files_.ReadFile(source);
  return bytes && files_.WriteFile(target, *bytes);
}

std::unique_ptr<InstanceLock> FakeStartupSystem::LockInstance(const std::string& path) {
  // An existing file does not block the lock; only a held or failing path does.
  if (held_locks.contains(path) || files_.failing_paths.contains(path)) return nullptr;
  held_locks.insert(path);
  files_.files[path] = "";
  return std::make_unique<FakeInstanceLock>(held_locks, files_, path);
}

}  // namespace platform
