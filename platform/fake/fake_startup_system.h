#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/fake/fake_file_system.h"
#include "platform/startup_system.h"

namespace platform {

// The start-up's system calls over a fake file system. Instance locks are shared by every run
// that uses the same object, as by the processes of one machine.
class FakeStartupSystem : public StartupSystem {
 public:
  explicit FakeStartupSystem(FakeFileSystem& files) : files_(files) {}

  std::string TempPath() override { return temp_path; }
  bool CreateNewFolder(const std::string& path) override;
  bool CreateNewFile(const std::string& path) override;
  bool CopyFileReplacing(const std::string& source, const std::string& target) override;
  bool HasAdminRights() override { return admin; }
  bool ThemesActive() override { return themes; }
  std::unique_ptr<InstanceLock> LockInstance(const std::string& path) override;

  std::string temp_path = "C:\\TEMP\\";
  bool admin = true;
  bool themes = true;
  // Lock files held now.
  std::set<std::string> held_locks;

 private:
  FakeFileSystem& files_;
};

}  // namespace platform
