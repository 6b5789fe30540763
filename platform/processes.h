#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A module loaded in the process (an HMODULE on Windows); nullptr names the program itself.
using ModuleHandle = const void*;

// A running process: its identifier and its executable's file name without folder.
struct ProcessEntry {
  uint32_t id = 0;
  std::string exe_name;
  // The system stops when this process ends; false when that cannot be read.
  bool critical = false;
};

// The program's own process and other processes.
class Processes {
 public:
  virtual ~Processes() = default;

  // The full path of a module, ANSI and wide; empty when it cannot be read.
  virtual std::string ModuleFileName(ModuleHandle module) = 0;
  virtual std::u16string ModuleFileNameWide(ModuleHandle module) = 0;
  // The program's command line as the system gives it.
  virtual std::string CommandLine() = 0;
  // Enables or disables one privilege of the process token. True when the adjustment was made
  // and the system reported no error.
  virtual bool SetPrivilege(const std::string& name, bool enable) = 0;
  // Makes another process call ExitProcess(exit_code) through a thread started inside it and
  // waits for the process to end. True only when the process ended within `wait_ms`.
  virtual bool ExitProcessRemote(uint32_t process_id, uint32_t exit_code, uint32_t wait_ms) = 0;
  // One snapshot of the running processes, in the system's order; empty when it cannot be taken.
  virtual std::vector<ProcessEntry> RunningProcesses() = 0;
  // The program's own process identifier.
  virtual uint32_t CurrentProcessId() = 0;
  // Starts a command line with inherited handles and does not wait. False when it cannot start.
  virtual bool StartDetached(const std::string& command_line) = 0;
  // Asks the system to restart the computer (the caller enables SeShutdownPrivilege first).
  // False when the system refuses at once.
  virtual bool RequestReboot() = 0;
};

}  // namespace platform
