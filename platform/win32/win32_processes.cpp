#include "platform/win32/win32_processes.h"

#include <windows.h>

#include "platform/win32/growing_buffer.h"
#include "platform/win32/handle.h"
#include "platform/win32/system_function.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

HMODULE AsModule(ModuleHandle module) { return static_cast<HMODULE>(const_cast<void*>(module)); }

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
  privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
  // Succeeds also when the token lacks the privilege; the last error tells.
  if (!AdjustTokenPrivileges(token.get(), FALSE, &privileges, sizeof privileges, nullptr,
                             nullptr)) {
    return false;
  }
  return GetLastError() == ERROR_SUCCESS;
}

bool Win32Processes::ExitProcessRemote(uint32_t process_id, uint32_t exit_code, uint32_t wait_ms) {
  Handle process(OpenProcess(PROCESS_CREATE_THREAD | PROCESS_VM_OPERATION | PROCESS_VM_WRITE |
                                 PROCESS_VM_READ | PROCESS_QUERY_INFORMATION,
                             FALSE, process_id));
  if (!process.valid()) return false;
  HANDLE full_access = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), process.get(), GetCurrentProcess(), &full_access,
                       PROCESS_ALL_ACCESS, FALSE, 0)) {
    return false;
  }
  Handle target(full_access);
  DWORD current_exit_code = 0;
  if (!GetExitCodeProcess(target.get(), &current_exit_code)) return false;
  auto exit_process = SystemFunction<LPTHREAD_START_ROUTINE>("kernel32.dll", "ExitProcess");
  if (exit_process == nullptr) return false;
  Handle thread(CreateRemoteThread(target.get(), nullptr, 0, exit_process,
                                   reinterpret_cast<LPVOID>(static_cast<uintptr_t>(exit_code)), 0,
                                   nullptr));
  if (!thread.valid()) return false;
  return WaitForSingleObject(target.get(), wait_ms) == WAIT_OBJECT_0;
}

}  // namespace platform
