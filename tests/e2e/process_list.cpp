/*
 * Answers from snapshots of the process table whether a program still runs, and lets a caller
 * block until it is gone. Both waits pass a condition to one polling loop, and each poll takes a
 * fresh snapshot. One wait matches the bare executable name, the other only processes started from
 * one full path. A snapshot that can't be taken counts as no process found, so a wait then ends at
 * once with true.
 */
#include "tests/e2e/process_list.h"

// clang-format off
#include <windows.h>
#include <tlhelp32.h>
// clang-format on

namespace qex::e2e {

int CountProcesses(const std::string& exe_name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  PROCESSENTRY32 entry{};
  // Process32First fails unless the size is set first, and the count would then stay 0.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, exe_name.c_str()) == 0) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

namespace {

// The process was started from the file.
bool RunsFile(DWORD process_id, const std::string& exe_path) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  // A process that ended since the snapshot, or that can't be opened, counts as not running the
  // file.
  if (process == nullptr) return false;
  char path[MAX_PATH * 2] = {};
  DWORD size = sizeof path;
  const bool same =
      QueryFullProcessImageNameA(process, 0, path, &size) && lstrcmpiA(path, exe_path.c_str()) == 0;
  CloseHandle(process);
  return same;
}

bool AnyProcessRunsFile(const std::string& exe_path) {
  // Without a backslash, npos + 1 wraps to 0 and the whole text is the name.
  const std::string exe_name = exe_path.substr(exe_path.find_last_of('\\') + 1);
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more && !found;
       more = Process32Next(snapshot, &entry)) {
    // The cheap name comparison comes first, so only processes of the same name are opened for
    // their full path.
    found = lstrcmpiA(entry.szExeFile, exe_name.c_str()) == 0 &&
            RunsFile(entry.th32ProcessID, exe_path);
  }
  CloseHandle(snapshot);
  return found;
}

// Polls `done` every 100 ms until it answers true (true) or `timeout_ms` has passed (false).
template <typename Done>
bool PollUntil(Done done, unsigned long timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (!done()) {
    // The condition is tested before the deadline, so it runs at least once even with a timeout of
    // 0.
    if (GetTickCount64() > deadline) return false;
    Sleep(100);
  }
  return true;
}

}  // namespace

bool WaitUntilNoProcess(const std::string& exe_name, unsigned long timeout_ms) {
  return PollUntil([&] { return CountProcesses(exe_name) == 0; }, timeout_ms);
}

bool WaitUntilProgramEnds(const std::string& exe_path, unsigned long timeout_ms) {
  return PollUntil([&] { return !AnyProcessRunsFile(exe_path); }, timeout_ms);
}

}  // namespace qex::e2e
