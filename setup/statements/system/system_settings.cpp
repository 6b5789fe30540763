/*
 * Answers numbered questions about the machine and its user, and names the Windows edition.
 * SystemSettingAnswer first offers the number to TruthAnswer; if that returns nullopt, a second
 * switch gives the text and number answers, or empty text for a number it does not list.
 * Neighbouring questions that differ only in a threshold share a table, indexed by the question
 * less the first number of its group. Registry questions read through the view flag in the
 * context, so a caller must set the view before asking.
 */
#include "setup/statements/system/system_settings.h"

#include <array>
#include <cstdint>

#include "setup/integration/iis/iis_admin.h"
#include "setup/statements/system/four_part_version.h"
#include "setup/system/registry_readers.h"
#include "setup/system/system_information.h"
#include "setup/system/system_queries.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using sys_info::FileVersionNumbers;
using sys_info::GetAccountPart;
using sys_info::GetComputerNameText;
using sys_info::GetDisplayColors;
using sys_info::GetFileVersionNumbers;
using sys_info::GetMemoryStatus;
using sys_info::GetOSVersion;
using sys_info::GetRegisteredOwner;
using sys_info::GetScreenSize;
using sys_info::GetWindowsLanguage;
using sys_info::IsAdministrator;
using sys_info::IsGuest;
using sys_info::IsPowerUser;
using sys_info::IsProcessElevated;
using sys_info::IsUsersMember;
using sys_info::OsVersionInfo;

constexpr int64_t kMebibyte = 1048576;
// These two are indexes of system metrics, not questions: 86 and 87 also exist as question
// numbers, with another meaning.
constexpr int kSmTabletPc = 86;
constexpr int kSmMediaCenter = 87;
constexpr int kIisAnonymousUserQuestion = 59;
constexpr char kInternetExplorerKey[] = "SOFTWARE\\Microsoft\\Internet Explorer";

// Also holds screen sizes, with the longer side in major and the shorter in minor.
struct VersionPair {
  int major;
  int minor;
};

// Questions 1 to 7: total physical memory of at least T - 2 MiB.
constexpr std::array<int64_t, 7> kMemoryMegabytes = {32, 64, 128, 256, 512, 1024, 2048};
// Questions 8 to 12: screen size in either orientation.
constexpr std::array<VersionPair, 5> kScreenSizes = {
    {{800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}, {1920, 1440}}};
// Questions 13 to 16: bits per pixel.
constexpr std::array<int, 4> kColorDepths = {8, 16, 24, 32};
// Questions 19 to 26: Windows version at least.
constexpr std::array<VersionPair, 8> kWindowsVersions = {
    {{4, 0}, {4, 10}, {4, 11}, {4, 90}, {4, 0}, {5, 0}, {5, 1}, {5, 2}}};
// Questions 37 to 52: shdocvw.dll at least.
constexpr std::array<const char*, 16> kShellViewVersions = {
    "6.0.2800.1106", "6.0.2600.0",     "5.5.4807.2300", "5.5.4522.1800",
    "5.5.4134.100",  "5.0.3502.5400",  "5.0.3314.2100", "5.0.2919.6307",
    "5.0.2014.213",  "4.72.3612.1707", "4.72.3110.3",   "4.72.2106.7",
    "4.71.1712.5",   "4.70.1300.0",    "4.70.1215.0",   "4.70.1155.0"};
// Questions 53 to 58: IIS version at least.
constexpr std::array<VersionPair, 6> kIisVersions = {
    {{6, 0}, {5, 1}, {5, 0}, {4, 0}, {3, 0}, {2, 0}}};

// The minor number counts only when the majors are equal: 6.0 is at least 5.2, although 0 is less
// than 2.
bool AtLeast(const OsVersionInfo& os, int major, int minor) {
  return os.major > major || (os.major == major && os.minor >= minor);
}

bool ScreenAtLeast(platform::SystemInfo& info, VersionPair size) {
  int width = 0;
  int height = 0;
  GetScreenSize(info, width, height);
  // Both sides must fit in the same orientation: 600x800 passes for 800x600, but 800x599 fails
  // both ways.
  return (width >= size.major && height >= size.minor) ||
         (height >= size.major && width >= size.minor);
}

bool IisAtLeast(platform::Registry& registry, uint32_t view_flag, VersionPair version) {
  const std::optional<int64_t> installed = InstalledIisVersion(registry, view_flag, false);
  // Versions are compared as major times 10 plus minor, so 7.5 is 75 and 7.0 is 70. This keeps its
  // order only while minor is a single digit. No installed IIS means false.
  return installed && *installed >= int64_t{version.major} * 10 + version.minor;
}

bool InternetExplorerAtLeast(platform::Registry& registry, uint32_t view_flag,
                             const char* minimum) {
  uint32_t error = 0;
  std::string text;
  RegReadString(registry, view_flag, platform::RootKey::kLocalMachine, kInternetExplorerKey,
                "Version", error, text);
  // The error of the read is not looked at: a missing version text has to rank below the minimum
  // by itself. Parts compare as numbers, so 9.10.8102.0 is newer than 9.0.8112.16421.
  return ParseFourPartVersion(text) >= ParseFourPartVersion(minimum);
}

bool ShellViewAtLeast(platform::SystemInfo& info, const char* minimum) {
  FileVersionNumbers version;
  GetFileVersionNumbers(info, AddBackslash(info.SystemFolder()) + "shdocvw.dll", version);
  const FourPartVersion found{version.major, version.minor, version.release, version.build};
  return found >= ParseFourPartVersion(minimum);
}

int64_t TotalPhysicalMemory(platform::SystemInfo& info) {
  int64_t physical = 0;
  int64_t page_file = 0;
  int64_t virtual_memory = 0;
  GetMemoryStatus(info, true, physical, page_file, virtual_memory);
  return physical;
}

std::string GroupName(platform::SystemInfo& info) {
  // The order decides for a user in several groups: the strongest one is tested first, so a member
  // of both Users and Power Users is "POWER".
  if (IsAdministrator(info)) return "ADMIN";
  if (IsPowerUser(info)) return "POWER";
  if (IsUsersMember(info)) return "USER";
  if (IsGuest(info)) return "GUEST";
  return "ERROR";
}

// The questions whose answer is a truth value; nullopt for the others.
std::optional<bool> TruthAnswer(RunContext& ctx, int question) {
  platform::SystemInfo& info = *ctx.seams.system_info;
  platform::VirtualMachineProbe& probe = *ctx.seams.virtual_machine_probe;
  const OsVersionInfo os = GetOSVersion(info);
  if (question == 0) return IsAdministrator(info);
  if (question >= 1 && question <= 7) {
    // The 2 MiB allowance lets a machine pass that reports slightly less than its nominal size:
    // question 1 needs 30 MiB, not 32.
    return TotalPhysicalMemory(info) >= (kMemoryMegabytes[question - 1] - 2) * kMebibyte;
  }
  if (question >= 8 && question <= 12) return ScreenAtLeast(info, kScreenSizes[question - 8]);
  if (question >= 13 && question <= 16) {
    return GetDisplayColors(info) >= kColorDepths[question - 13];
  }
  if (question >= 19 && question <= 26) {
    // Question 25 takes entry 6, which is 5.1. Questions 19 and 23 both hold 4.0 and so answer
    // alike.
    const VersionPair version = kWindowsVersions[question - 19];
    return AtLeast(os, version.major, version.minor);
  }
  // The level follows from the number: question 27 asks for service pack 1, question 32 for 6.
  if (question >= 27 && question <= 32) return os.service_pack >= question - 26;
  if (question >= 37 && question <= 52) {
    return ShellViewAtLeast(info, kShellViewVersions[question - 37]);
  }
  if (question >= 53 && question <= 58)
    return IisAtLeast(*ctx.seams.registry, ctx.Views.RegistryViewFlag, kIisVersions[question - 53]);
  switch (question) {
    case 17:
      return !os.is_nt;
    case 18:
      return os.is_nt;
    case 65:
      return info.IsWow64();
    case 66:
      return info.SystemMetric(kSmTabletPc) != 0;
    case 67:
      return info.SystemMetric(kSmMediaCenter) != 0;
    case 68:
      return IsServerOS(info);
    case 69:
      return AtLeast(os, 6, 0);
    case 70:
      return probe.IsVMware();
    case 71:
      return probe.IsVirtualPC();
    case 72:
      return InternetExplorerAtLeast(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                     "7.0.5730.11");
    case 73:
      return IisAtLeast(*ctx.seams.registry, ctx.Views.RegistryViewFlag, {7, 0});
    case 74:
      return !probe.IsVMware() && !probe.IsVirtualPC();
    case 76:
      // Version 6.0 needs service pack 1 here, while 6.1 and later pass without one.
      return IsServerOS(info) &&
             ((os.major == 6 && os.minor == 0 && os.service_pack >= 1) || AtLeast(os, 6, 1));
    case 77:
      return IsProcessElevated(info);
    case 78:
      return InternetExplorerAtLeast(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                     "8.0.6001.18702");
    case 79:
      return AtLeast(os, 6, 1);
    case 80:
      return IisAtLeast(*ctx.seams.registry, ctx.Views.RegistryViewFlag, {7, 5});
    case 81:
      return IsServerOS(info) && AtLeast(os, 6, 1);
    case 85:
      return InternetExplorerAtLeast(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                     "9.0.8112.16421");
    case 86:
      return InternetExplorerAtLeast(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                     "9.10.8102.0");
    case 87:
      return AtLeast(os, 6, 2);
    case 88:
      return IsServerOS(info) && AtLeast(os, 6, 2);
    case 89:
      return IisAtLeast(*ctx.seams.registry, ctx.Views.RegistryViewFlag, {8, 0});
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string SystemSettingAnswer(RunContext& ctx, int question) {
  // This tests whether there is an answer, not whether it is true, so a false answer also returns
  // here as "FALSE".
  if (const std::optional<bool> truth = TruthAnswer(ctx, question)) return BoolToText(*truth);
  // Declared ahead of the switch because C++ does not let a case label jump past an initialized
  // variable.
  std::string language_name;
  int language_id = 0;
  std::string owner;
  std::string organization;
  int width = 0;
  int height = 0;
  switch (question) {
    case 33:
    case 34:
      GetWindowsLanguage(*ctx.seams.system_info, language_name, language_id);
      return question == 33 ? std::to_string(language_id) : language_name;
    case 35:
    case 36:
      GetRegisteredOwner(ctx.seams, ctx.Views.RegistryViewFlag, owner, organization);
      return question == 35 ? owner : organization;
    case kIisAnonymousUserQuestion:
      // Taken from the variable at each call, since a script may change IISHOST between questions;
      // the lookup gets its host only through the context.
      ctx.Iis.IisHost = GetVariable(ctx.VariableStore, "IISHOST");
      return IISGetAnonymousUser(ctx);
    case 60:
      return GetAccountPart(*ctx.seams.system_info, true);
    case 61:
      return GetComputerNameText(*ctx.seams.system_info);
    case 62:
      return GetAccountPart(*ctx.seams.system_info, false);
    case 63:
      return GroupName(*ctx.seams.system_info);
    case 64:
      return std::to_string(GetScreenDpi(*ctx.seams.system_info));
    case 75:
      return GetProcessorArchitecture(*ctx.seams.system_info);
    case 82:
    case 83:
      GetScreenSize(*ctx.seams.system_info, width, height);
      return std::to_string(question == 82 ? width : height);
    case 84:
      // Half a mebibyte is added before the division to round to the nearest: 1023.5 MiB gives
      // 1024, one byte less gives 1023.
      return std::to_string((TotalPhysicalMemory(*ctx.seams.system_info) + kMebibyte / 2) /
                            kMebibyte);
    default:
      return std::string();
  }
}

// Matches versions exactly, unlike the "at least" questions, so a version outside the list, such
// as 6.3, is "UNKNOWN". The NT flag is tested first because 4.0 occurs in both families, as "NT4"
// and as "95".
std::string WindowsEditionName(platform::SystemInfo& info) {
  const OsVersionInfo os = GetOSVersion(info);
  const bool server = IsServerOS(info);
  const auto is = [&os](int major, int minor) { return os.major == major && os.minor == minor; };
  if (os.is_nt) {
    if (is(4, 0)) return "NT4";
    if (is(5, 0)) return "2000";
    if (is(5, 1)) return "XP";
    if (is(5, 2)) return "2003";
    // A 6.0 server without a service pack is still named "VISTA".
    if (is(6, 0)) return server && os.service_pack >= 1 ? "2008" : "VISTA";
    if (is(6, 1)) return server ? "2008R2" : "SEVEN";
    if (is(6, 2)) return server ? "SERVER8" : "METRO";
    return "UNKNOWN";
  }
  if (is(4, 0)) return "95";
  if (is(4, 10)) return "98";
  if (is(4, 11)) return "98SE";
  if (is(4, 90)) return "ME";
  return "UNKNOWN";
}

}  // namespace qex
