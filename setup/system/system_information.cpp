/*
 * Answers questions about the computer, the user and Windows by reading the platform interfaces
 * and shaping the results. Several answers depend on whether the system belongs to the NT family,
 * which decides the registry key, the account source and whether group membership means anything.
 * Registry lookups take the view flag from the caller. Missing data mostly comes back as empty
 * text, zero or false instead of an error.
 */
#include "setup/system/system_information.h"

#include "setup/system/file_checks.h"
#include "setup/system/registry_readers.h"
#include "setup/text/path_texts.h"

namespace qex::sys_info {
namespace {

constexpr int kVerPlatformWin32Windows = 1;
// In hexadecimal this is 0x040A08AD: 4 and 10 in the upper two bytes and 2221 in the low word. The
// comparison is strict, so it first holds for 4.10 with build 2222.
constexpr uint32_t kWindows98SecondEditionBuild = 67766445;
constexpr int kCsidlProgramFilesFolder = 38;
constexpr int kCsidlCommonFilesFolder = 43;
constexpr int kSmCxScreen = 0;
constexpr int kSmCyScreen = 1;
constexpr char kAppShortcutsFolderKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FolderDescriptions\\"
    "{A3918781-E5F2-4890-B3D9-A7E54332328C}";

bool IsNT(platform::SystemInfo& info) { return info.IsWindowsNT(); }

// Drops the error code, so callers can't tell a missing value from an empty one.
std::string ReadLocalMachineString(platform::Registry& registry, uint32_t view_flag,
                                   const std::string& key, const std::string& name) {
  uint32_t error = 0;
  std::string text;
  if (!RegReadString(registry, view_flag, platform::RootKey::kLocalMachine, key, name, error,
                     text)) {
    return std::string();
  }
  return text;
}

}  // namespace

std::string GetComputerNameText(platform::SystemInfo& info) { return info.ComputerName(); }

std::string GetAccountPart(platform::SystemInfo& info, bool user_part) {
  if (IsNT(info)) return info.TokenAccountPart(user_part);
  // Without an NT token only the user name is available; the other account part is empty.
  return user_part ? info.UserName() : std::string();
}

void GetRegisteredOwner(const platform::Platform& seams, uint32_t view_flag, std::string& owner,
                        std::string& organization) {
  const std::string key = std::string("SOFTWARE\\Microsoft\\") +
                          (IsNT(*seams.system_info) ? "Windows NT" : "Windows") +
                          "\\CurrentVersion\\";
  owner = ReadLocalMachineString(*seams.registry, view_flag, key, "RegisteredOwner");
  organization = ReadLocalMachineString(*seams.registry, view_flag, key, "RegisteredOrganization");
}

// An unknown elevation state counts as not elevated.
bool IsProcessElevated(platform::SystemInfo& info) { return info.TokenElevated().value_or(false); }

bool HasAdminRights(platform::SystemInfo& info) {
  if (!IsAdministrator(info)) return false;
  // From major version 6 on, an administrator's token may be unelevated, so membership alone isn't
  // enough. On 5.1, for example, membership decides.
  if (IsNT(info) && info.Version().major > 5) return IsProcessElevated(info);
  return true;
}

bool IsMemberOfBuiltinGroup(platform::SystemInfo& info, uint32_t rid) {
  // Systems outside the NT family have no such groups, so everyone passes. That makes
  // `IsAdministrator` true there, while the users, guests and power users checks test for NT first
  // and give false.
  if (!IsNT(info)) return true;
  return info.TokenHasBuiltinGroup(rid);
}

bool IsAdministrator(platform::SystemInfo& info) {
  return IsMemberOfBuiltinGroup(info, kAdministratorsRid);
}
bool IsUsersMember(platform::SystemInfo& info) {
  return IsNT(info) && IsMemberOfBuiltinGroup(info, kUsersRid);
}
bool IsGuest(platform::SystemInfo& info) {
  return IsNT(info) && IsMemberOfBuiltinGroup(info, kGuestsRid);
}
bool IsPowerUser(platform::SystemInfo& info) {
  return IsNT(info) && IsMemberOfBuiltinGroup(info, kPowerUsersRid);
}

void GetWindowsLanguage(platform::SystemInfo& info, std::string& name, int& language_id) {
  name.clear();
  language_id = 0;
  // The language of Windows is taken from the version resource of a program in the system folder.
  // If it has none, the outputs keep the empty name and 0 set above.
  const auto translation = info.FirstTranslation(AddBackslash(info.SystemFolder()) + "winver.exe");
  if (!translation) return;
  // The low word holds the language: a translation of 0x04B00409 gives 0x0409, which is 1033. The
  // name lookup below gets the whole value.
  language_id = static_cast<int>(*translation & 0xFFFF);
  name = info.LanguageName(*translation);
}

int GetDisplayColors(platform::SystemInfo& info) { return info.DisplayBitsPerPixel(); }

std::string GetFirstCdromDrive(platform::FileSystem& fs) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string root = std::string(1, letter) + ":\\";
    if (fs.DriveType(root) == platform::kDriveCdRom) return root;
  }
  return std::string();
}

std::string GetBootDir(platform::Registry& registry, uint32_t view_flag) {
  return ReadLocalMachineString(registry, view_flag,
                                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup", "BootDir");
}

void GetMemoryStatus(platform::SystemInfo& info, bool total, int64_t& physical, int64_t& page_file,
                     int64_t& virtual_memory) {
  // One snapshot serves all three figures, so they belong to the same moment.
  const platform::MemoryStatus status = info.Memory();
  physical = static_cast<int64_t>(total ? status.total_physical : status.available_physical);
  page_file = static_cast<int64_t>(total ? status.total_page_file : status.available_page_file);
  virtual_memory = static_cast<int64_t>(total ? status.total_virtual : status.available_virtual);
}

std::string GetSpecialFolder(platform::ShellFolders& shell_folders, uint32_t view_flag, int csidl) {
  std::optional<std::string> folder;
  if (csidl == kCsidlProgramFilesFolder || csidl == kCsidlCommonFilesFolder) {
    const char* value = csidl == kCsidlProgramFilesFolder ? "ProgramFilesDir" : "CommonFilesDir";
    // Read in the caller's view. If the value is missing the result is empty; the shell isn't
    // asked instead.
    folder = shell_folders.CurrentVersionFolder(value, view_flag);
  } else {
    folder = shell_folders.SpecialFolderLocationPath(csidl);
  }
  if (!folder || folder->empty()) return std::string();
  return AddBackslash(*folder);
}

bool GetFileVersionNumbers(platform::SystemInfo& info, const std::string& file,
                           FileVersionNumbers& version) {
  // Reset first, so a file without version data doesn't leave the numbers of an earlier call.
  version = FileVersionNumbers{};
  const auto words = info.FileVersion(file);
  if (!words) return false;
  version.version_ms = words->most_significant;
  version.version_ls = words->least_significant;
  // Each 32-bit half packs two 16-bit numbers, the higher-ranking one on top: 0x00060001 gives
  // major 6 and minor 1.
  version.major = static_cast<int>(words->most_significant >> 16);
  version.minor = static_cast<int>(words->most_significant & 0xFFFF);
  version.release = static_cast<int>(words->least_significant >> 16);
  version.build = static_cast<int>(words->least_significant & 0xFFFF);
  return true;
}

void GetScreenSize(platform::SystemInfo& info, int& width, int& height) {
  width = info.SystemMetric(kSmCxScreen);
  height = info.SystemMetric(kSmCyScreen);
}

int ServicePackNumber(const std::string& service_pack_text) {
  // Counts down so that "Service Pack 10" is found as 10 before its "1" can match. Text without
  // any of these numbers gives 0.
  for (int n = 10; n >= 1; --n) {
    if (service_pack_text.find(std::to_string(n)) != std::string::npos) return n;
  }
  return 0;
}

OsVersionInfo GetOSVersion(platform::SystemInfo& system_info) {
  const platform::OsVersion version = system_info.Version();
  OsVersionInfo info;
  info.is_nt = IsNT(system_info);
  info.major = version.major;
  info.minor = version.minor;
  // Reports these later 4.10 builds as minor 11, so callers can tell them from the first edition
  // by the version alone.
  if (!info.is_nt && version.major == 4 && version.minor == 10 &&
      version.build > kWindows98SecondEditionBuild) {
    info.minor = 11;
  }
  info.service_pack = ServicePackNumber(version.service_pack);
  return info;
}

std::string GetAppShortcutsFolder(const platform::Platform& seams, uint32_t view_flag) {
  const std::string local = GetSpecialFolder(*seams.shell_folders, view_flag, kCsidlLocalAppData);
  if (local.empty()) return std::string();
  const std::string immersive = local + "Microsoft\\Windows\\Immersive Application Shortcuts\\";
  // The existing folder wins. Only when it is absent is the path built from the registry's folder
  // description, and that result isn't checked for existence.
  if (DirectoryExistsAnsi(*seams.file_system, RemoveBackslash(immersive))) return immersive;
  const std::string relative =
      ReadLocalMachineString(*seams.registry, view_flag, kAppShortcutsFolderKey, "RelativePath");
  if (relative.empty()) return std::string();
  // `local` already ends in a backslash, so the relative path can follow directly.
  return AddBackslash(local + relative);
}

}  // namespace qex::sys_info
