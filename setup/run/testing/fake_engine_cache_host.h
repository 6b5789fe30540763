/*
 * Replaces the engine cache in tests with canned answers. A test sets the public fields beforehand
 * and afterwards reads the recorded calls and the query counter.
 */
#pragma once

#include <string>
#include <vector>

#include "setup/run/engine_cache_host.h"

namespace qex {

// An engine cache at fixed roots; calls that change something go to the shared `calls`.
class FakeEngineCacheHost : public EngineCacheHost {
 public:
  // Keeps a reference, so the vector must outlive this object.
  explicit FakeEngineCacheHost(std::vector<std::string>& calls) : calls_(calls) {}

  std::string EngineCacheRoot(bool all_users) override {
    ++cache_link_queries;
    return all_users ? all_users_cache_root : user_cache_root;
  }
  std::string UninstallCommand(const std::string& title, bool all_users) override {
    ++cache_link_queries;
    return uninstall_command;
  }
  bool TryCacheFolder(const std::string& folder) override {
    calls_.push_back("TryCacheFolder " + folder);
    return cache_folder_ok;
  }
  void RunBootstrap() override { calls_.push_back("RunBootstrap"); }
  // A plain query: it is neither recorded nor counted.
  bool NativeChangeLogsExist(const std::string&) override { return change_logs; }
  void DeleteSupportFolder() override { calls_.push_back("DeleteSupportFolder"); }

  // Both roots end in a backslash because callers append the package folder name directly, so
  // "ABC" gives C:\ProgramData\Ostwick\ABC.
  std::string all_users_cache_root = "C:\\ProgramData\\Ostwick\\";
  std::string user_cache_root = "C:\\Users\\u\\AppData\\Local\\Ostwick\\";
  std::string uninstall_command;
  // Calls of EngineCacheRoot and UninstallCommand.
  int cache_link_queries = 0;
  bool cache_folder_ok = true;
  bool change_logs = false;

 private:
  std::vector<std::string>& calls_;
};

}  // namespace qex
