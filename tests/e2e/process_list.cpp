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
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, exe_name.c_str()) == 0) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

bool WaitUntilNoProcess(const std::string& exe_name, unsigned long timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (CountProcesses(exe_name) > 0) {
    if (GetTickCount64() > deadline) return false;
    Sleep(100);
  }
  return true;
}

}  // namespace qex::e2e
