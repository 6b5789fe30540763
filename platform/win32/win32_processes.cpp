/*
 * Wraps the Win32 calls for module paths, privileges, process listing, starting and ending
 * processes, and reboot. The methods keep no state between calls; each opens the handles it needs
 * and reports failure as false or an empty value. Functions looked up by name through
 * SystemFunction are checked for null before use. RunningProcesses asks IsCritical about each
 * entry it lists, and SetPrivilege changes the token of this process, so its effect reaches later
 * calls.
 */
#include "platform/win32/win32_processes.h"

#include <windows.h>
// After windows.h.
#include <tlhelp32.h>

#include "platform/win32/growing_buffer.h"
#include "platform/win32/handle.h"
#include "platform/win32/system_function.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

HMODULE AsModule(ModuleHandle module) { return static_cast<HMODULE>(const_cast<void*>(module)); }

// False also stands for "could not tell": the function is absent, the process cannot be opened or
// the query fails.
bool IsCritical(DWORD process_id) {
  using IsProcessCritical = BOOL(WINAPI*)(HANDLE, PBOOL);
  auto is_critical = SystemFunction<IsProcessCritical>("kernel32.dll", "IsProcessCritical");
  if (is_critical == nullptr) return false;
  Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  BOOL critical = FALSE;
  return process.valid() && is_critical(process.get(), &critical) && critical;
}

}  // namespace

std::string Win32Processes::ModuleFileName(ModuleHandle module) {
  return GrowingBufferCall<char>([module](char* buffer, DWORD size) {
           return GetModuleFileNameA(AsModule(module), buffer, size);
         })
      .value_or(std::string());
}

std::u16string Win32Processes::ModuleFileNameWide(ModuleHandle module) {
  auto path = GrowingBufferCall<wchar_t>([module](wchar_t* buffer, DWORD size) {
    return GetModuleFileNameW(AsModule(module), buffer, size);
  });
  return path ? AsUtf16(*path) : std::u16string();
}

std::string Win32Processes::CommandLine() { return GetCommandLineA(); }

bool Win32Processes::SetPrivilege(const std::string& name, bool enable) {
  HANDLE token_handle = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                        &token_handle)) {
    return false;
  }
  Handle token(token_handle);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  if (!LookupPrivilegeValueA(nullptr, name.c_str(), &privileges.Privileges[0].Luid)) return false;
  // Zero only disables the privilege; it stays in the token and can be enabled again later.
  privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
  // Succeeds also when the token lacks the privilege; the last error tells.
  if (!AdjustTokenPrivileges(token.get(), FALSE, &privileges, sizeof privileges, nullptr,
                             nullptr)) {
    return false;
  }
  // Must directly follow the adjustment, since another API call in between could overwrite the
  // last error.
  return GetLastError() == ERROR_SUCCESS;
}

bool Win32Processes::ExitProcessRemote(uint32_t process_id, uint32_t exit_code, uint32_t wait_ms) {
  Handle process(OpenProcess(PROCESS_CREATE_THREAD | PROCESS_VM_OPERATION | PROCESS_VM_WRITE |
                                 PROCESS_VM_READ | PROCESS_QUERY_INFORMATION,
                             FALSE, process_id));
  if (!process.valid()) return false;
  HANDLE full_access = nullptr;
  // The wait at the end needs SYNCHRONIZE, which the access mask above does not include; the
  // duplicate asks for full access, which does.
  if (!DuplicateHandle(GetCurrentProcess(), process.get(), GetCurrentProcess(), &full_access,
                       PROCESS_ALL_ACCESS, FALSE, 0)) {
    return false;
  }
  Handle target(full_access);
  DWORD current_exit_code = 0;
  if (!GetExitCodeProcess(target.get(), &current_exit_code)) return false;
  auto exit_process = SystemFunction<LPTHREAD_START_ROUTINE>("kernel32.dll", "ExitProcess");
  if (exit_process == nullptr) return false;
  // ExitProcess takes one integer, so the exit code travels as the thread's parameter: 42 here
  // ends the target with exit code 42.
  Handle thread(CreateRemoteThread(target.get(), nullptr, 0, exit_process,
                                   reinterpret_cast<LPVOID>(static_cast<uintptr_t>(exit_code)), 0,
                                   nullptr));
  if (!thread.valid()) return false;
  // False after a timeout does not undo the request: the remote thread has started and may still
  // end the process later.
  return WaitForSingleObject(target.get(), wait_ms) == WAIT_OBJECT_0;
}

std::vector<ProcessEntry> Win32Processes::RunningProcesses() {
  std::vector<ProcessEntry> list;
  Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.valid()) return list;
  PROCESSENTRY32 entry{};
  // Process32First fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    // The name may come with a folder on older systems.
    std::string name = entry.szExeFile;
    // For "C:\Tools\app.exe" the last separator is at index 8, so nine characters go and "app.exe"
    // stays. A bare name is left as it is.
    const size_t slash = name.find_last_of("\\/:");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    list.push_back({.id = entry.th32ProcessID,
                    .exe_name = std::move(name),
                    .critical = IsCritical(entry.th32ProcessID)});
  }
  return list;
}

uint32_t Win32Processes::CurrentProcessId() { return GetCurrentProcessId(); }

bool Win32Processes::StartDetached(const std::string& command_line) {
  std::string command = command_line;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // TRUE lets the child inherit this process's inheritable handles.
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &started)) {
    return false;
  }
  // Closing the handles does not end the child; it only gives up this process's hold on it.
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}

// True means that the shutdown has been started, not finished. The process needs
// SeShutdownPrivilege enabled first, which SetPrivilege can do.
bool Win32Processes::RequestReboot() { return ExitWindowsEx(EWX_REBOOT, 0) != FALSE; }

}  // namespace platform
