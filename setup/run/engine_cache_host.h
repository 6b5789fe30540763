#pragma once

#include <string>

namespace qex {

// What the run asks of the engine cache and the installed instance.
class EngineCacheHost {
 public:
  virtual ~EngineCacheHost() = default;

  // The engine cache root for all users or the current user, with a trailing backslash.
  virtual std::string EngineCacheRoot(bool all_users) = 0;
  // The installed product's uninstall command line for the product title; empty on any error.
  virtual std::string UninstallCommand(const std::string& title, bool all_users) = 0;
  // Creates the folder with its missing parents and removes again what it created; true when
  // it could be created.
  virtual bool TryCacheFolder(const std::string& folder) = 0;
  // Works out the installed-instance state again.
  virtual void RunBootstrap() = 0;
  // The native engine's four change logs exist for the package folder.
  virtual bool NativeChangeLogsExist(const std::string& package_folder) = 0;
  // Deletes the support folder with its contents.
  virtual void DeleteSupportFolder() = 0;
};

}  // namespace qex
