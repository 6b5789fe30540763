#pragma once

#include <map>
#include <set>

#include "platform/processes.h"

namespace platform {

// The program's module paths and command line as the test sets them, and other processes that
// end when asked unless the test makes them stuck.
class FakeProcesses : public Processes {
 public:
  std::string ModuleFileName(ModuleHandle module) override { return module_paths[module]; }
  std::u16string ModuleFileNameWide(ModuleHandle module) override {
    return wide_module_paths[module];
  }
  std::string CommandLine() override { return command_line; }
  bool SetPrivilege(const std::string& name, bool enable) override {
    if (!privilege_adjustments) return false;
    privileges[name] = enable;
    return true;
  }
  bool ExitProcessRemote(uint32_t process_id, uint32_t exit_code, uint32_t wait_ms) override {
    if (!running.contains(process_id)) return false;
    exit_codes[process_id] = exit_code;
    last_wait_ms = wait_ms;
    if (stuck.contains(process_id)) return false;
    running.erase(process_id);
    return true;
  }

  std::map<ModuleHandle, std::string> module_paths;
  std::map<ModuleHandle, std::u16string> wide_module_paths;
  std::string command_line;
  bool privilege_adjustments = true;
  std::map<std::string, bool> privileges;
  std::set<uint32_t> running;
  // Processes that get the remote call but do not end.
  std::set<uint32_t> stuck;
  std::map<uint32_t, uint32_t> exit_codes;
  uint32_t last_wait_ms = 0;
};

}  // namespace platform
