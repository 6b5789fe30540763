/*
 * Looks up processes by executable name and windows by parts of their class and title, taking the
 * first match in the order the platform lists them.
 */
#include "setup/system/running_processes.h"

#include "setup/text/text.h"

namespace qex {

bool IsProcessRunning(platform::Processes& processes, const std::string& exe_name) {
  return FindProcessId(processes, exe_name) != 0;
}

uint32_t FindProcessId(platform::Processes& processes, const std::string& exe_name) {
  for (const platform::ProcessEntry& process : processes.RunningProcesses()) {
    if (SameTextAscii(process.exe_name, exe_name)) return process.id;
  }
  return 0;
}

bool CloseMatchingWindow(platform::Ui& ui, const std::string& class_part,
                         const std::string& title_part, bool close) {
  // Without this check two empty parts would match the very first window and could ask it to
  // close.
  if (class_part.empty() && title_part.empty()) return false;
  for (const platform::TopLevelWindow& window : ui.TopLevelWindows()) {
    if (!class_part.empty() && window.class_name.find(class_part) == std::string::npos) continue;
    if (!title_part.empty() && window.title.find(title_part) == std::string::npos) continue;
    // Posts a request only; the result tells that a window matched, not that it has closed.
    if (close) ui.PostCloseRequest(window.handle);
    return true;
  }
  return false;
}

}  // namespace qex
