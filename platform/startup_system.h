#pragma once

#include <memory>
#include <string>

namespace platform {

// A lock that marks a running setup; released when destroyed, and by the system when the
// process ends in any way.
class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
};

// What the start-up of the setup program asks of the system.
class StartupSystem {
 public:
  virtual ~StartupSystem() = default;

  // The temporary folder as the system gives it (GetTempPath).
  virtual std::string TempPath() = 0;
  // Creates one folder whose parent exists. False when it already exists or cannot be made, so
  // that two processes never both succeed for one name.
  virtual bool CreateNewFolder(const std::string& path) = 0;
  // Creates an empty file. False when it already exists or cannot be made.
  virtual bool CreateNewFile(const std::string& path) = 0;
  // Copies a file, replacing the target. False on failure.
  virtual bool CopyFileReplacing(const std::string& source, const std::string& target) = 0;
  // The process runs with administrator rights.
  virtual bool HasAdminRights() = 0;
  // Visual themes are on for the program.
  virtual bool ThemesActive() = 0;
  // Takes the lock file `path` for this process alone; the file goes away with the lock. Null
  // while another running process holds it; a file a crashed process left behind does not block.
  virtual std::unique_ptr<InstanceLock> LockInstance(const std::string& path) = 0;
};

}  // namespace platform
