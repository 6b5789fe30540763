/*
 * Starts programs through the shell, as the desktop user, as a named user or as the caller, and
 * optionally waits for them. RunAsDesktopUser borrows the shell's token when this process is
 * elevated and the shell is not, and otherwise falls back to RunAsUser with no user. RunAsUser in
 * turn chooses between a logon and a plain CreateProcessA. Once a process handle exists, each path
 * passes it to WaitAndExitCode, which owns it from then on and supplies the return value. Failures
 * before that point come back as launch error codes in the same integer.
 */
#include "platform/win32/win32_program_launcher.h"

#include <windows.h>
// The shell's declarations need the types of windows.h first.
#include <shellapi.h>

#include <string_view>
#include <vector>

#include "platform/win32/com_scope.h"
#include "platform/win32/growing_buffer.h"
#include "platform/win32/handle.h"
#include "platform/win32/system_function.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_processes.h"

namespace platform {
namespace {

// Upper limit on how long one wait blocks, and so on how long messages and the keep_waiting
// callback can be held up by it.
constexpr DWORD kWaitStepMs = 1000;
// These two levels are compared for equality, not as minimums: a process at system level, 0x4000,
// does not count as high here.
constexpr DWORD kHighIntegrity = 0x3000;
constexpr DWORD kMediumIntegrity = 0x2000;
// Duplicate, impersonate, query, query source and read control.
constexpr DWORD kShellTokenAccess = 0x2001E;
// Value of LOGON_WITH_PROFILE: the user's profile is loaded, so that the program finds its
// HKEY_CURRENT_USER settings.
constexpr DWORD kLogonWithProfile = 1;

// Administrative privileges taken from the shell's token before a program starts with it.
constexpr const char* kRemovedPrivileges[] = {
    "SeCreateGlobalPrivilege",
    "SeBackupPrivilege",
    "SeCreatePagefilePrivilege",
    "SeCreateSymbolicLinkPrivilege",
    "SeDebugPrivilege",
    "SeImpersonatePrivilege",
    "SeIncreaseBasePriorityPrivilege",
    "SeIncreaseQuotaPrivilege",
    "SeLoadDriverPrivilege",
    "SeManageVolumePrivilege",
    "SeProfileSingleProcessPrivilege",
    "SeRemoteShutdownPrivilege",
    "SeRestorePrivilege",
    "SeSecurityPrivilege",
    "SeSystemEnvironmentPrivilege",
    "SeSystemProfilePrivilege",
    "SeSystemtimePrivilege",
    "SeTakeOwnershipPrivilege",
};

using DuplicateTokenExFunction = BOOL(WINAPI*)(HANDLE, DWORD, LPSECURITY_ATTRIBUTES,
                                               SECURITY_IMPERSONATION_LEVEL, TOKEN_TYPE, PHANDLE);
using CreateProcessWithTokenWFunction = BOOL(WINAPI*)(HANDLE, DWORD, LPCWSTR, LPWSTR, DWORD, LPVOID,
                                                      LPCWSTR, LPSTARTUPINFOW,
                                                      LPPROCESS_INFORMATION);
using CreateProcessWithLogonWFunction = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPCWSTR,
                                                      LPWSTR, DWORD, LPVOID, LPCWSTR,
                                                      LPSTARTUPINFOW, LPPROCESS_INFORMATION);

// Empties the queue without blocking, so that windows of the calling thread keep responding during
// a wait.
void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Waits (when asked) until the process ends or the caller stops waiting, then reads its exit
// code: STILL_ACTIVE for a process that runs on. Takes the process handle and closes it.
int32_t WaitAndExitCode(Handle process, bool wait, const KeepWaiting& keep_waiting) {
  if (wait) {
    for (;;) {
      // A process that ends after 2.5 seconds passes two timeouts, with keep_waiting asked after
      // each, and the third wait returns early. A failed wait also leaves the loop, and an empty
      // keep_waiting sets no limit.
      PumpMessages();
      if (WaitForSingleObject(process.get(), kWaitStepMs) != WAIT_TIMEOUT) break;
      if (keep_waiting && !keep_waiting()) break;
    }
  }
  DWORD exit_code = 0;
  if (!GetExitCodeProcess(process.get(), &exit_code)) return kLaunchFailed;
  // Codes above 0x7FFFFFFF turn negative: 0xC0000005 is returned as -1073741819.
  return static_cast<int32_t>(exit_code);
}

// The environment block as the process functions take it; nullptr for the caller's own.
void* EnvironmentArgument(const std::string& environment_block) {
  // The block is read as ANSI text, even by the wide launch functions, because the launches here
  // do not pass CREATE_UNICODE_ENVIRONMENT. Adding that flag would require a wide block.
  return environment_block.empty() ? nullptr : const_cast<char*>(environment_block.data());
}

// Wipes a text that held a password before its memory is given back.
void Wipe(std::wstring& text) {
  // SecureZeroMemory is not optimised away, as a plain fill of memory that is never read again may
  // be. It must run before clear(), which sets the size to zero.
  SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
  text.clear();
}

bool IntegrityLevel(HANDLE process, DWORD& level) {
  HANDLE token_handle = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token_handle)) return false;
  Handle token(token_handle);
  DWORD size = 0;
  // This call is expected to fail; it only reports how many bytes the label and its SID need.
  GetTokenInformation(token.get(), TokenIntegrityLevel, nullptr, 0, &size);
  if (size == 0) return false;
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token.get(), TokenIntegrityLevel, buffer.data(), size, &size)) {
    return false;
  }
  const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
  const UCHAR count = *GetSidSubAuthorityCount(label->Label.Sid);
  if (count == 0) return false;
  // The level is the last part of the SID: S-1-16-12288 has one sub-authority, at index 0, and
  // gives 12288, which is 0x3000.
  level = *GetSidSubAuthority(label->Label.Sid, count - 1);
  return true;
}

// The integrity level of a process (the last sub-authority of its token's label); false before
// Windows Vista or when the process or its token cannot be opened.
bool GetProcessIntegrityLevel(DWORD process_id, DWORD& level) {
  Handle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, process_id));
  if (!process.valid()) return false;
  return IntegrityLevel(process.get(), level);
}

// Removes the administrative privileges from the token, stopping at the first failure. A
// privilege the system does not know counts as removed.
bool RemoveTokenPrivileges(HANDLE token) {
  for (const char* name : kRemovedPrivileges) {
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    if (!LookupPrivilegeValueA(nullptr, name, &privileges.Privileges[0].Luid)) continue;
    // Removal is permanent for this token, whereas a privilege that is merely disabled could be
    // enabled again by the started program.
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_REMOVED;
    // A privilege that the token does not hold still makes the call succeed, so the loop goes on
    // to the next name.
    if (!AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr)) return false;
  }
  return true;
}

// The process of the desktop shell (the owner of the "Progman" window); 0 when there is none.
DWORD ShellProcessId() {
  HWND shell = FindWindowA("Progman", nullptr);
  if (shell == nullptr) return 0;
  DWORD process_id = 0;
  GetWindowThreadProcessId(shell, &process_id);
  return process_id;
}

// True when this process runs elevated and the desktop shell does not, and the debug privilege
// lets this process open the shell's token.
bool ElevatedBesideShell(DWORD& shell_process_id) {
  // The caller may rely on shell_process_id only when the result is true. The debug privilege
  // comes last, so it is enabled only after both integrity levels have matched.
  DWORD own_level = 0;
  if (!IntegrityLevel(GetCurrentProcess(), own_level) || own_level != kHighIntegrity) {
    return false;
  }
  shell_process_id = ShellProcessId();
  DWORD shell_level = 0;
  if (shell_process_id == 0 || !GetProcessIntegrityLevel(shell_process_id, shell_level) ||
      shell_level != kMediumIntegrity) {
    return false;
  }
  return Win32Processes().SetPrivilege("SeDebugPrivilege", true);
}

STARTUPINFOW ShownStartupInfo(int show_code) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag Windows ignores wShowWindow.
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(ShowCommandOf(show_code, SW_SHOWNORMAL));
  return startup;
}

// Expects the debug privilege that ElevatedBesideShell enables. The steps are to open the shell,
// open its token, copy it, strip the copy and launch with it; most steps have their own error
// code, so the result tells where the launch stopped.
int32_t RunWithShellToken(DWORD shell_process_id, const std::string& command_line,
                          const std::string& environment_block, bool wait, int show_code,
                          const KeepWaiting& keep_waiting) {
  Handle shell(OpenProcess(PROCESS_ALL_ACCESS, FALSE, shell_process_id));
  if (!shell.valid()) return kOpenShellProcessFailed;
  HANDLE shell_token_handle = nullptr;
  if (!OpenProcessToken(shell.get(), kShellTokenAccess, &shell_token_handle)) {
    return kOpenShellTokenFailed;
  }
  Handle shell_token(shell_token_handle);
  auto duplicate_token =
      SystemFunction<DuplicateTokenExFunction>("advapi32.dll", "DuplicateTokenEx");
  HANDLE token_handle = nullptr;
  // CreateProcessWithTokenW needs a primary token. The copy also asks for the widest access
  // allowed, because kShellTokenAccess lacks the right to adjust privileges that the next step
  // needs.
  if (duplicate_token == nullptr ||
      !duplicate_token(shell_token.get(), MAXIMUM_ALLOWED, nullptr, SecurityImpersonation,
                       TokenPrimary, &token_handle)) {
    return kDuplicateTokenFailed;
  }
  Handle token(token_handle);
  // Works on the copy, so the running shell keeps its own privileges.
  if (!RemoveTokenPrivileges(token.get())) return kRemovePrivilegesFailed;
  auto create_with_token =
      SystemFunction<CreateProcessWithTokenWFunction>("advapi32.dll", "CreateProcessWithTokenW");
  if (create_with_token == nullptr) return kTokenLaunchMissing;
  // The launch function may write into the command line, so it gets a modifiable buffer of its
  // own.
  std::wstring command = ToWide(command_line);
  STARTUPINFOW startup = ShownStartupInfo(show_code);
  PROCESS_INFORMATION started{};
  if (!create_with_token(token.get(), 0, nullptr, command.data(), CREATE_NEW_CONSOLE,
                         EnvironmentArgument(environment_block), nullptr, &startup, &started)) {
    return kCreateProcessFailed;
  }
  CloseHandle(started.hThread);
  return WaitAndExitCode(Handle(started.hProcess), wait, keep_waiting);
}

// Needs a user name; RunAsUser calls it only when there is one. The logon and the launch are a
// single system call, so a wrong password also comes back as kCreateProcessFailed.
int32_t RunWithLogon(const std::string& domain, const std::string& user,
                     const std::string& password, const std::string& command_line,
                     const std::string& environment_block, bool wait, int show_code,
                     const KeepWaiting& keep_waiting) {
  auto create_with_logon =
      SystemFunction<CreateProcessWithLogonWFunction>("advapi32.dll", "CreateProcessWithLogonW");
  if (create_with_logon == nullptr) return kLaunchFailed;
  std::wstring wide_user = ToWide(user);
  std::wstring wide_domain = ToWide(domain);
  std::wstring wide_password = ToWide(password);
  std::wstring command = ToWide(command_line);
  STARTUPINFOW startup = ShownStartupInfo(show_code);
  PROCESS_INFORMATION started{};
  const BOOL created =
      create_with_logon(wide_user.c_str(), wide_domain.c_str(), wide_password.c_str(),
                        kLogonWithProfile, nullptr, command.data(), CREATE_NEW_CONSOLE,
                        EnvironmentArgument(environment_block), nullptr, &startup, &started);
  // Stands before the check of the result so that the wide password is wiped after a failed launch
  // too.
  Wipe(wide_password);
  if (!created) return kCreateProcessFailed;
  CloseHandle(started.hThread);
  return WaitAndExitCode(Handle(started.hProcess), wait, keep_waiting);
}

}  // namespace

int32_t Win32ProgramLauncher::ShellExecuteWait(const std::string& file,
                                               const std::string& parameters,
                                               const std::string& folder, bool show, bool wait,
                                               const KeepWaiting& keep_waiting) {
  // The shell may pass the launch to extensions that use COM, so COM is set up before the call.
  ComScope com(COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // The first flag makes the shell return a process handle, which this method must then see
  // closed; the second suppresses error boxes, so a failure shows only in the result.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = "open";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.lpDirectory = folder.c_str();
  info.nShow = show ? SW_SHOW : SW_HIDE;
  if (!ShellExecuteExA(&info)) {
    // Files whose type has no "open" verb open with their default one.
    info.lpVerb = nullptr;
    // Clears whatever the first attempt left, so that the check below sees only the handle of the
    // second.
    info.hProcess = nullptr;
    if (!ShellExecuteExA(&info)) return kLaunchFailed;
  }
  // The shell may hand the file to a program that runs already: there is no process to wait
  // for and no exit code.
  if (info.hProcess == nullptr) return 0;
  return WaitAndExitCode(Handle(info.hProcess), wait, keep_waiting);
}

// The shell's token is used only if this process is at high integrity, the shell is at medium and
// the debug privilege can be enabled. In other cases the program starts with the caller's own
// identity. Once the token path is chosen, its errors are returned without trying the other one.
int32_t Win32ProgramLauncher::RunAsDesktopUser(const std::string& command_line,
                                               const std::string& environment_block, bool wait,
                                               int show_code, const KeepWaiting& keep_waiting) {
  DWORD shell_process_id = 0;
  if (ElevatedBesideShell(shell_process_id)) {
    return RunWithShellToken(shell_process_id, command_line, environment_block, wait, show_code,
                             keep_waiting);
  }
  return RunAsUser("", "", "", command_line, environment_block, wait, show_code, keep_waiting);
}

int32_t Win32ProgramLauncher::RunAsUser(const std::string& domain, const std::string& user,
                                        const std::string& password,
                                        const std::string& command_line,
                                        const std::string& environment_block, bool wait,
                                        int show_code, const KeepWaiting& keep_waiting) {
  // An empty user means the caller's own identity; domain and password are then ignored.
  if (!user.empty()) {
    return RunWithLogon(domain, user, password, command_line, environment_block, wait, show_code,
                        keep_waiting);
  }
  // CreateProcessA takes a non-const command line, hence the copy.
  std::string command = command_line;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(ShowCommandOf(show_code, SW_HIDE));
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                      EnvironmentArgument(environment_block), nullptr, &startup, &started)) {
    return kCreateProcessFailed;
  }
  CloseHandle(started.hThread);
  return WaitAndExitCode(Handle(started.hProcess), wait, keep_waiting);
}

std::string Win32ProgramLauncher::CurrentFolder() {
  // GetCurrentDirectoryA takes the size before the buffer, the reverse of what the helper passes;
  // the lambda swaps them. A failure gives an empty string.
  return GrowingBufferCall<char>(
             [](char* buffer, DWORD size) { return GetCurrentDirectoryA(size, buffer); })
      .value_or(std::string());
}

bool Win32ProgramLauncher::SetCurrentFolder(const std::string& folder) {
  // The current folder belongs to the whole process: the change affects relative paths in other
  // threads, and programs that RunAsUser starts without a user inherit it, since no folder is
  // passed there.
  return SetCurrentDirectoryA(folder.c_str()) != FALSE;
}

}  // namespace platform
