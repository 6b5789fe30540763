#pragma once

#include <cstdint>
#include <string>

#include "platform/processes.h"
#include "platform/ui.h"

namespace qex {

// Processes and windows of other programs. Executable names compare with the process's file name
// without folder, whole and without regard to case (ASCII).

bool IsProcessRunning(platform::Processes& processes, const std::string& exe_name);
// The identifier of the first such process in snapshot order; 0 when none runs.
uint32_t FindProcessId(platform::Processes& processes, const std::string& exe_name);
// Walks the top-level windows in z-order to the first whose class name contains `class_part` and
// whose title contains `title_part` (an empty part matches any; both compared with case). With
// `close` it asks that window to close. True when a window matched; false when both parts are
// empty.
bool CloseMatchingWindow(platform::Ui& ui, const std::string& class_part,
                         const std::string& title_part, bool close);

}  // namespace qex
