#include "setup/system/system_information.h"

#include "setup/system/file_checks.h"
#include "setup/system/registry_readers.h"
#include "setup/text/path_texts.h"

namespace qex::sys_info {
namespace {

constexpr int kVerPlatformWin32Windows = 1;
constexpr uint32_t kWindows98SecondEditionBuild = 67766445;
constexpr int kCsidlProgramFilesFolder = 38;
constexpr int kCsidlCommonFilesFolder = 43;
constexpr int kSmCxScreen = 0;
constexpr int kSmCyScreen = 1;
constexpr char kAppShortcutsFolderKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FolderDescriptions\\"
    "{A3918781-E5F2-4890-B3D9-A7E54332328C}";

bool IsNT(RunContext& ctx) { return ctx.seams.system_info->IsWindowsNT(); }

std::string ReadLocalMachineString(RunContext& ctx, const std::string& key,
                                   const std::string& name) {
  uint32_t error = 0;
  std::string text;
  if (!RegReadString(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                     platform::RootKey::kLocalMachine, key, name, error, text)) {
    return std::string();
  }
  return text;
}

}  // namespace

std::string GetComputerNameText(RunContext& ctx) { return ctx.seams.system_info->ComputerName(); }

std::string GetAccountPart(RunContext& ctx, bool user_part) {
  if (IsNT(ctx)) return ctx.seams.system_info->TokenAccountPart(user_part);
  return user_part ? ctx.seams.system_info->UserName() : std::string();
}

void GetRegisteredOwner(RunContext& ctx, std::string& owner, std::string& organization) {
  const std::string key = std::string("SOFTWARE\\Microsoft\\") +
                          (IsNT(ctx) ? "Windows NT" : "Windows") + "\\CurrentVersion\\";
  owner = ReadLocalMachineString(ctx, key, "RegisteredOwner");
  organization = ReadLocalMachineString(ctx, key, "RegisteredOrganization");
}

bool IsProcessElevated(RunContext& ctx) {
  return ctx.seams.system_info->TokenElevated().value_or(false);
}

bool HasAdminRights(RunContext& ctx) {
  if (!IsAdministrator(ctx)) return false;
  if (IsNT(ctx) && ctx.seams.system_info->Version().major > 5) return IsProcessElevated(ctx);
  return true;
}

bool IsMemberOfBuiltinGroup(RunContext& ctx, uint32_t rid) {
  if (!IsNT(ctx)) return true;
  return ctx.seams.system_info->TokenHasBuiltinGroup(rid);
}

bool IsAdministrator(RunContext& ctx) { return IsMemberOfBuiltinGroup(ctx, kAdministratorsRid); }
bool IsUsersMember(RunContext& ctx) { return IsNT(ctx) && IsMemberOfBuiltinGroup(ctx, kUsersRid); }
bool IsGuest(RunContext& ctx) { return IsNT(ctx) && IsMemberOfBuiltinGroup(ctx, kGuestsRid); }
bool IsPowerUser(RunContext& ctx) {
  return IsNT(ctx) && IsMemberOfBuiltinGroup(ctx, kPowerUsersRid);
}

void GetWindowsLanguage(RunContext& ctx, std::string& name, int& language_id) {
  name.clear();
  language_id = 0;
  platform::SystemInfo& info = *ctx.seams.system_info;
  const auto translation = info.FirstTranslation(AddBackslash(info.SystemFolder()) + "winver.exe");
  if (!translation) return;
  language_id = static_cast<int>(*translation & 0xFFFF);
  name = info.LanguageName(*translation);
}

int GetDisplayColors(RunContext& ctx) { return ctx.seams.system_info->DisplayBitsPerPixel(); }

std::string GetFirstCdromDrive(RunContext& ctx) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string root = std::string(1, letter) + ":\\";
    if (ctx.seams.file_system->DriveType(root) == platform::kDriveCdRom) return root;
  }
  return std::string();
}

std::string GetBootDir(RunContext& ctx) {
  return ReadLocalMachineString(ctx, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup",
                                "BootDir");
}

void GetMemoryStatus(RunContext& ctx, bool total, int64_t& physical, int64_t& page_file,
                     int64_t& virtual_memory) {
  const platform::MemoryStatus status = ctx.seams.system_info->Memory();
  physical = static_cast<int64_t>(total ? status.total_physical : status.available_physical);
  page_file = static_cast<int64_t>(total ? status.total_page_file : status.available_page_file);
  virtual_memory = static_cast<int64_t>(total ? status.total_virtual : status.available_virtual);
}

std::string GetSpecialFolder(RunContext& ctx, int csidl) {
  std::optional<std::string> folder;
  if (csidl == kCsidlProgramFilesFolder || csidl == kCsidlCommonFilesFolder) {
    const char* value = csidl == kCsidlProgramFilesFolder ? "ProgramFilesDir" : "CommonFilesDir";
    folder = ctx.seams.shell_folders->CurrentVersionFolder(value, ctx.Views.RegistryViewFlag);
  } else {
    folder = ctx.seams.shell_folders->SpecialFolderLocationPath(csidl);
  }
  if (!folder || folder->empty()) return std::string();
  return AddBackslash(*folder);
}

bool GetFileVersionNumbers(RunContext& ctx, const std::string& file, FileVersionNumbers& version) {
  version = FileVersionNumbers{};
  const auto words = ctx.seams.system_info->FileVersion(file);
  if (!words) return false;
  version.version_ms = words->most_significant;
  version.version_ls = words->least_significant;
  version.major = static_cast<int>(words->most_significant >> 16);
  version.minor = static_cast<int>(words->most_significant & 0xFFFF);
  version.release = static_cast<int>(words->least_significant >> 16);
  version.build = static_cast<int>(words->least_significant & 0xFFFF);
  return true;
}

void GetScreenSize(RunContext& ctx, int& width, int& height) {
  width = ctx.seams.system_info->SystemMetric(kSmCxScreen);
  height = ctx.seams.system_info->SystemMetric(kSmCyScreen);
}

int ServicePackNumber(const std::string& service_pack_text) {
  for (int n = 10; n >= 1; --n) {
    if (service_pack_text.find(std::to_string(n)) != std::string::npos) return n;
  }
  return 0;
}

OsVersionInfo GetOSVersion(RunContext& ctx) {
  const platform::OsVersion version = ctx.seams.system_info->Version();
  OsVersionInfo info;
  info.is_nt = IsNT(ctx);
  info.major = version.major;
  info.minor = version.minor;
  if (!info.is_nt && version.major == 4 && version.minor == 10 &&
      version.build > kWindows98SecondEditionBuild) {
    info.minor = 11;
  }
  info.service_pack = ServicePackNumber(version.service_pack);
  return info;
}

std::string GetAppShortcutsFolder(RunContext& ctx) {
  const std::string local = GetSpecialFolder(ctx, kCsidlLocalAppData);
  if (local.empty()) return std::string();
  const std::string immersive = local + "Microsoft\\Windows\\Immersive Application Shortcuts\\";
  if (DirectoryExistsAnsi(*ctx.seams.file_system, RemoveBackslash(immersive))) return immersive;
  const std::string relative = ReadLocalMachineString(ctx, kAppShortcutsFolderKey, "RelativePath");
  if (relative.empty()) return std::string();
  return AddBackslash(local + relative);
}

}  // namespace qex::sys_info
