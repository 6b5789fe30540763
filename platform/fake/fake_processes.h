#pragma once

#include <map>
#include <set>
#include <vector>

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
  std::vector<ProcessEntry> RunningProcesses() override {
    std::vector<ProcessEntry> list;
    for (uint32_t id : running) {
      list.push_back({.id = id, .exe_name = exe_names[id], .critical = critical.contains(id)});
    }
    return list;
  }
  uint32_t CurrentProcessId() override { return own_id; }
  bool StartDetached(const std::string& command_line) override {
    started.push_back(command_line);
    return start_succeeds;
  }
  bool RequestReboot() override {
    ++reboot_requests;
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
  // Executable names of the processes in `running` (listed in identifier order).
  std::map<uint32_t, std::string> exe_names;
  std::set<uint32_t> critical;
  uint32_t own_id = 1000;
  std::vector<std::string> started;
  bool start_succeeds = true;
  int reboot_requests = 0;
};

}  // namespace platform
