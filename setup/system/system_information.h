#pragma once

#include <cstdint>
#include <string>

#include "setup/context/run_context.h"

namespace qex::sys_info {

// What the script may ask about the machine and the user (a namespace of its own: the start-up's
// predefined variables have registry readers of the same names with rules of their own). Every
// function is a plain call on the calling thread; none raises: failures give empty texts, false or
// zero. Registry reads use the registry view flag as it is at the time of the call.

inline constexpr uint32_t kAdministratorsRid = 544;
inline constexpr uint32_t kUsersRid = 545;
inline constexpr uint32_t kGuestsRid = 546;
inline constexpr uint32_t kPowerUsersRid = 547;
inline constexpr int kCsidlLocalAppData = 28;

struct OsVersionInfo {
  bool is_nt = false;
  int major = 0;
  int minor = 0;
  int service_pack = 0;
};

struct FileVersionNumbers {
  int major = 0;
  int minor = 0;
  int release = 0;
  int build = 0;
  uint32_t version_ms = 0;
  uint32_t version_ls = 0;
};

std::string GetComputerNameText(RunContext& ctx);
// The user name (`user_part`) or the domain of the process's account; Windows 9x has no domain.
std::string GetAccountPart(RunContext& ctx, bool user_part);
void GetRegisteredOwner(RunContext& ctx, std::string& owner, std::string& organization);
bool IsProcessElevated(RunContext& ctx);
// In the Administrators group and, from Windows Vista on, elevated.
bool HasAdminRights(RunContext& ctx);
// Membership of the built-in group S-1-5-32-`rid` by the thread's (else the process's) token.
bool IsMemberOfBuiltinGroup(RunContext& ctx, uint32_t rid);
bool IsAdministrator(RunContext& ctx);
bool IsUsersMember(RunContext& ctx);
bool IsGuest(RunContext& ctx);
bool IsPowerUser(RunContext& ctx);
// The language of winver.exe in the system folder: its name and identifier (low 16 bits).
void GetWindowsLanguage(RunContext& ctx, std::string& name, int& language_id);
int GetDisplayColors(RunContext& ctx);
// "X:\" of the first optical drive from A to Z; empty when there is none.
std::string GetFirstCdromDrive(RunContext& ctx);
std::string GetBootDir(RunContext& ctx);
// The totals, or the available amounts, in bytes.
void GetMemoryStatus(RunContext& ctx, bool total, int64_t& physical, int64_t& page_file,
                     int64_t& virtual_memory);
// A special folder with a trailing backslash; empty when the shell cannot give it. The program
// files folders come from the registry in the view the flag names at the time of the call.
std::string GetSpecialFolder(RunContext& ctx, int csidl);
// The fixed file version; all 0 and false when the file has no version resource.
bool GetFileVersionNumbers(RunContext& ctx, const std::string& file, FileVersionNumbers& version);
void GetScreenSize(RunContext& ctx, int& width, int& height);
OsVersionInfo GetOSVersion(RunContext& ctx);
// The largest n from 10 down to 1 whose decimal digits occur in the service-pack text; 0 for none.
int ServicePackNumber(const std::string& service_pack_text);
// The folder of the taskbar's application shortcuts, with a trailing backslash; empty on failure.
std::string GetAppShortcutsFolder(RunContext& ctx);

}  // namespace qex::sys_info
