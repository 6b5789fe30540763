/*
 * Finds the folder that a number in a script stands for and stores it, with a closing backslash,
 * in the variable the statement names. The handler reads its parameters, then calls FolderLocation
 * with file redirection off and the package's registry view in force. FolderLocation looks in the
 * table of shell folders first and works out the other numbers from the registry, the drives or
 * the system. The helpers report failure as an empty text, which lets a caller try its next
 * source.
 */
#include "setup/statements/files/get_folder_location.h"

#include <array>
#include <optional>
#include <string>

#include "setup/system/file_checks.h"
#include "setup/system/registry_readers.h"
#include "setup/system/registry_view.h"
#include "setup/system/shell_folder_paths.h"
#include "setup/system/system_information.h"
#include "setup/system/system_queries.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using platform::RootKey;

// The shell folder of each number: for all users and for the current user (the same where the
// folder is one for both). Numbers not listed are worked out below.
struct ShellFolderPair {
  int number;
  int all_users;
  int current_user;
};
// The first match wins, so a number may stand here only once, and the array length must grow with
// each added row. Number 2 gives 0x2E for all users and 0x05 for the current one. In rows 19 and
// 20 the flag chooses between two different folders, not between two users' versions of one.
constexpr std::array<ShellFolderPair, 23> kShellFolders = {{
    {0, 0x20, 0x20},   // internet cache
    {1, 0x21, 0x21},   // cookies
    {2, 0x2E, 0x05},   // documents
    {3, 0x1F, 0x06},   // favorites
    {4, 0x35, 0x0D},   // music
    {5, 0x36, 0x27},   // pictures
    {6, 0x37, 0x0E},   // video
    {7, 0x13, 0x13},   // network neighbourhood
    {8, 0x1B, 0x1B},   // printers
    {11, 0x2F, 0x30},  // administrative tools
    {12, 0x16, 0x0B},  // start menu
    {13, 0x18, 0x07},  // startup
    {14, 0x17, 0x02},  // programs
    {15, 0x23, 0x1A},  // application data
    {16, 0x3B, 0x3B},  // CD burning area
    {17, 0x19, 0x00},  // desktop
    {18, 0x14, 0x14},  // fonts
    {19, 0x3A, 0x28},  // OEM links / user profile
    {20, kCsidlProgramFilesCommon, kCsidlProgramFiles},
    {21, 0x08, 0x08},  // recent documents
    {22, 0x09, 0x09},  // send to
    {24, 0x15, 0x15},  // templates
    {28, 0x1C, 0x1C},  // local application data
}};
// The same value as in the row for number 28; GetAppShortcutsFolder builds its paths on it.
constexpr int kCsidlLocalAppData = 0x1C;

// A text value (plain or with environment references), as written; empty when it cannot be read.
std::string ReadText(platform::Registry& registry, uint32_t view_flag, RootKey root,
                     const std::string& key, const std::string& name) {
  // The error code is needed for the calls but not passed on, so a missing key, a missing value
  // and a value of another type look alike to the caller. Environment references are left
  // unexpanded.
  uint32_t error = 0;
  std::string text;
  if (RegReadString(registry, view_flag, root, key, name, error, text) ||
      RegReadExpandString(registry, view_flag, root, key, name, error, text)) {
    return text;
  }
  return std::string();
}

std::string GetBootFolder(platform::Registry& registry, uint32_t view_flag) {
  return ReadText(registry, view_flag, RootKey::kLocalMachine,
                  "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup", "BootDir");
}

std::string GetSystemFolder(RunContext& ctx) {
  // A 32-bit package gets the WOW64 system folder. Where the system has none, the text is empty
  // and the ordinary system folder is used.
  if (ctx.Views.PackagePlatform == "Win32") {
    const std::string wow64 = GetSystemWow64Folder(*ctx.seams.system_info);
    if (!wow64.empty()) return wow64;
  }
  return ctx.seams.shell_folders->SystemFolder();
}

std::string GetQuickLaunchFolder(platform::Registry& registry, uint32_t view_flag) {
  const std::string app_data =
      ReadText(registry, view_flag, RootKey::kCurrentUser,
               "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "AppData");
  // Without this test a value that cannot be read would give "\Microsoft\...", which looks like a
  // path but starts at the root of the current drive.
  if (app_data.empty()) return std::string();
  return app_data + "\\Microsoft\\Internet Explorer\\Quick Launch\\";
}

// The text before the first ",".
std::string BeforeComma(const std::string& text) { return text.substr(0, text.find(',')); }

std::string GetWebRoot(RunContext& ctx) {
  // The system's limit for an expanded environment text.
  constexpr size_t kExpansionBytes = 266240;
  const std::string configured =
      ReadText(*ctx.seams.registry, ctx.Views.RegistryViewFlag, RootKey::kLocalMachine,
               "SOFTWARE\\Microsoft\\InetStp", "PathWWWRoot");
  // ReadText returns references such as %SystemDrive% as written, so they are expanded here. A
  // failed expansion counts as empty and leads on to the virtual roots.
  std::string root = ctx.seams.system_info->ExpandEnvironmentText(configured, kExpansionBytes)
                         .value_or(std::string());
  if (!root.empty()) return root;
  constexpr char kVirtualRoots[] =
      "SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Virtual Roots";
  // The folder stands before the first comma, so "D:\web,,5" gives "D:\web"; a text without a
  // comma is kept whole. The entry may be named "/" or "/,", and the second is read only when the
  // first yields nothing.
  root = BeforeComma(ReadText(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                              RootKey::kLocalMachine, kVirtualRoots, "/"));
  if (!root.empty()) return root;
  return BeforeComma(ReadText(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                              RootKey::kLocalMachine, kVirtualRoots, "/,"));
}

std::string GetAppShortcutsFolder(RunContext& ctx) {
  const std::string local_app_data = GetSpecialFolderPath(ctx, kCsidlLocalAppData);
  if (local_app_data.empty()) return std::string();
  // The parts are joined without a separator, which relies on GetSpecialFolderPath returning a
  // closing backslash.
  const std::string immersive =
      local_app_data + "Microsoft\\Windows\\Immersive Application Shortcuts\\";
  // The fixed folder is used only if it exists. The path built from the registry below is returned
  // without such a test.
  if (DirectoryExistsAnsi(*ctx.seams.file_system, immersive)) return immersive;
  const std::string relative =
      ReadText(*ctx.seams.registry, ctx.Views.RegistryViewFlag, RootKey::kLocalMachine,
               "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FolderDescriptions\\"
               "{A3918781-E5F2-4890-B3D9-A7E54332328C}",
               "RelativePath");
  if (relative.empty()) return std::string();
  return AddBackslash(local_app_data + relative);
}

// The folder of a number; empty for a number that names none.
std::string FolderLocation(RunContext& ctx, int32_t number, bool all_users) {
  // A number found in the table never reaches the switch, so a case added there for a listed
  // number would have no effect.
  for (const ShellFolderPair& pair : kShellFolders) {
    if (pair.number == number) {
      return GetSpecialFolderPath(ctx, all_users ? pair.all_users : pair.current_user);
    }
  }
  switch (number) {
    case 9:
      return GetBootFolder(*ctx.seams.registry, ctx.Views.RegistryViewFlag);
    case 10:
      return sys_info::GetFirstCdromDrive(*ctx.seams.file_system);
    case 23:
      return GetSystemFolder(ctx);
    case 25:
      return ctx.seams.shell_folders->WindowsFolder();
    case 26:
      return GetQuickLaunchFolder(*ctx.seams.registry, ctx.Views.RegistryViewFlag);
    case 27:
      return GetWebRoot(ctx);
    case 29:
      return GetAppShortcutsFolder(ctx);
    default:
      return std::string();
  }
}

}  // namespace

void StatementGetFolderLocation(ScriptRun& run) {
  constexpr char kSource[] = "Get Folder Location Action";
  RunContext& ctx = run.ctx;
  const std::string name = run.Param(1);
  const int32_t number = StrToInt(run.Param(2));
  const bool all_users = TextToBool(run.Param(3));
  std::string folder;
  {
    // Both scopes end with this block, so only the lookup runs under them and the variable is
    // written after they are undone.
    Wow64RedirectionOff redirection(ctx);
    PackageRegistryViewScope view(ctx);
    folder = AddBackslash(FolderLocation(ctx, number, all_users));
  }
  DefineVariable(ctx, name, kSource);
  UpdateVariable(ctx, name, folder, kSource);
}

}  // namespace qex
