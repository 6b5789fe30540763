#pragma once

#include <string>

namespace qex::e2e {

// The number of running processes whose executable file name is `exe_name` (without case).
int CountProcesses(const std::string& exe_name);

// Waits until no process of the name runs; false when one still runs after `timeout_ms`.
bool WaitUntilNoProcess(const std::string& exe_name, unsigned long timeout_ms);

// Waits until no process started from the file `exe_path` (a full path, compared without case)
// runs; false when one still runs after `timeout_ms`.
bool WaitUntilProgramEnds(const std::string& exe_path, unsigned long timeout_ms);

}  // namespace qex::e2e
