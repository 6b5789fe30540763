#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace qex::sys_info {

// What the script may ask about the machine and the user (a namespace of its own: the start-up's
// predefined variables have registry readers of the same names with rules of their own). Every
// function is a plain call on the calling thread; none raises: failures give empty texts, false or
// zero. Registry reads use the registry view flag the caller passes (the run's flag at the time).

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

std::string GetComputerNameText(platform::SystemInfo& info);
// The user name (`user_part`) or the domain of the process's account; Windows 9x has no domain.
std::string GetAccountPart(platform::SystemInfo& info, bool user_part);
// Read in the registry view `view_flag` names.
void GetRegisteredOwner(const platform::Platform& seams, uint32_t view_flag, std::string& owner,
                        std::string& organization);
bool IsProcessElevated(platform::SystemInfo& info);
// In the Administrators group and, from Windows Vista on, elevated.
bool HasAdminRights(platform::SystemInfo& info);
// Membership of the built-in group S-1-5-32-`rid` by the thread's (else the process's) token.
bool IsMemberOfBuiltinGroup(platform::SystemInfo& info, uint32_t rid);
bool IsAdministrator(platform::SystemInfo& info);
bool IsUsersMember(platform::SystemInfo& info);
bool IsGuest(platform::SystemInfo& info);
bool IsPowerUser(platform::SystemInfo& info);
// The language of winver.exe in the system folder: its name and identifier (low 16 bits).
void GetWindowsLanguage(platform::SystemInfo& info, std::string& name, int& language_id);
int GetDisplayColors(platform::SystemInfo& info);
// "X:\" of the first optical drive from A to Z; empty when there is none.
std::string GetFirstCdromDrive(platform::FileSystem& fs);
std::string GetBootDir(platform::Registry& registry, uint32_t view_flag);
// The totals, or the available amounts, in bytes.
void GetMemoryStatus(platform::SystemInfo& info, bool total, int64_t& physical, int64_t& page_file,
                     int64_t& virtual_memory);
// A special folder with a trailing backslash; empty when the shell cannot give it. The program
// files folders come from the registry in the view `view_flag` names.
std::string GetSpecialFolder(platform::ShellFolders& shell_folders, uint32_t view_flag, int csidl);
// The fixed file version; all 0 and false when the file has no version resource.
bool GetFileVersionNumbers(platform::SystemInfo& info, const std::string& file,
                           FileVersionNumbers& version);
void GetScreenSize(platform::SystemInfo& info, int& width, int& height);
OsVersionInfo GetOSVersion(platform::SystemInfo& info);
// The largest n from 10 down to 1 whose decimal digits occur in the service-pack text; 0 for none.
int ServicePackNumber(const std::string& service_pack_text);
// The folder of the taskbar's application shortcuts, with a trailing backslash; empty on failure.
std::string GetAppShortcutsFolder(const platform::Platform& seams, uint32_t view_flag);

}  // namespace qex::sys_info
