/*
 * Deals with files that are in use, by renaming them or by leaving the work to the next restart or
 * logon, and tells whether a registry key or a folder is empty. Numbered names are found by asking
 * whether a file of that name exists, so a number counts as taken only once its file is there. The
 * machine is reached through the platform seams, so the same code runs on a fake platform.
 */
#include "setup/native/locked_files.h"

#include <cctype>

#include "setup/debug_log/debug_log.h"
#include "setup/run/engine_cache.h"
#include "setup/system/file_utilities.h"
#include "setup/system/guid_text.h"
#include "setup/system/registry_keys.h"
#include "setup/system/registry_readers.h"
#include "setup/system/registry_view.h"
#include "setup/system/registry_writers.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kRunOnceKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce\\";

// Tries 0, 1, 2 and so on without an upper limit. The name is not reserved: the caller has to
// create the file before the next search, or it gets the same name again.
std::string FirstFreeName(platform::FileSystem& files, const std::string& prefix) {
  for (size_t n = 0;; ++n) {
    std::string name = prefix + std::to_string(n);
    if (!files.Attributes(name)) return name;
  }
}

bool HasExeExtension(const std::string& file) {
  // Only the file name is searched, so a dot in a folder's name does not count: C:\a.exe\tool has
  // no extension.
  const std::string name = ExtractFileName(file);
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && SameTextAscii(name.substr(dot), ".exe");
}

}  // namespace

bool DeleteOrRenameLockedFile(const platform::Platform& seams, DebugLog& log,
                              const std::string& file, bool allow_rename, bool& renamed) {
  renamed = false;
  platform::FileSystem& files = *seams.file_system;
  if (!files.Attributes(file)) return false;
  // Windows refuses to delete a read-only file, which would look like a locked one below.
  files.SetAttributes(file, platform::kFileAttributeNormal);
  if (files.RemoveFile(file) || !files.Attributes(file)) return false;
  if (!allow_rename) return true;
  // Windows lets a loaded module be renamed though not deleted, which frees the path for a new
  // file at once. With a.dll.0 present, a.dll becomes a.dll.1.
  const std::string moved = FirstFreeName(files, file + ".");
  if (!files.MoveFileReplacing(file, moved)) return true;
  renamed = true;
  // A failure here is only logged: the original path is free, and that is what the result tells.
  if (!ScheduleDeleteOnReboot(seams, moved)) {
    log.Write("The renamed file " + moved + " cannot be deleted at restart");
  }
  return false;
}

std::string CreateMoveFile(RunContext& ctx) {
  platform::FileSystem& files = *ctx.seams.file_system;
  const bool all_users = TextToBool(GetVariable(ctx.VariableStore, "ALLUSERS"));
  const std::string folder = GetEngineCacheRoot(ctx, all_users) + ctx.Script.PackageCode + "\\";
  if (!files.CreateFolderTree(RemoveBackslash(folder))) return "";
  const std::string name = FirstFreeName(files, folder + "move.");
  return files.WriteFile(name, "") ? name : "";
}

bool MoveFileOnRestart(const platform::Platform& seams, const std::string& source,
                       const std::string& target) {
  platform::FileSystem& files = *seams.file_system;
  if (seams.system_info->IsWindowsNT()) {
    return target.empty() ? files.DeleteOnRestart(source) : files.MoveOnRestart(source, target);
  }
  // wininit.ini is processed before long file names are available, so the source is written in its
  // short form.
  const std::optional<std::string> short_source = files.ShortPath(source);
  if (!short_source) return false;
  const std::string ini = AddBackslash(seams.shell_folders->WindowsFolder()) + "wininit.ini";
  // Each entry reads target=source; NUL as the target deletes the source.
  return files.WriteIniValue(ini, "Rename", target.empty() ? "NUL" : target, *short_source);
}

void AddRunOnceRegistration(RunContext& ctx, const std::string& command, const std::string& file) {
  const platform::RootKey root = TextToBool(GetVariable(ctx.VariableStore, "ALLUSERS"))
                                     ? platform::RootKey::kLocalMachine
                                     : platform::RootKey::kCurrentUser;
  const std::string guid = NewGuidText(*ctx.seams.system_info);
  // The value's name: the first eight hexadecimal digits of the new GUID.
  std::string name;
  for (char c : guid) {
    if (name.size() == 8) break;
    if (std::isxdigit(static_cast<unsigned char>(c))) name += c;
  }
  const std::string value =
      HasExeExtension(file) ? "\"" + file + "\" /regserver" : command + " \"" + file + "\" /s";
  // The scope object lives until the function returns, so the write below is made in the package's
  // registry view.
  PackageRegistryViewScope view(ctx);
  uint32_t error = 0;
  if (!RegWriteString(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, kRunOnceKey, name,
                      error, value)) {
    ctx.Log.Write("RunOnce registration of " + file + " failed, error " + std::to_string(error));
  }
}

bool IsRegistryKeyEmpty(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                        const std::string& key) {
  std::string names;
  if (RegGetKeyNames(registry, view_flag, root, key, names) && !names.empty()) return false;
  names.clear();
  if (RegGetValueNames(registry, view_flag, root, key, names) && !names.empty()) return false;
  // The default value has an empty name, so it needs a check of its own.
  return !RegKeyHasDefaultValue(registry, view_flag, root, key);
}

bool IsFolderEmpty(platform::FileSystem& fs, const std::string& folder) {
  for (const platform::FoundEntry& entry : fs.Find(AddBackslash(folder) + "*")) {
    if (entry.name != "." && entry.name != "..") return false;
  }
  return true;
}

}  // namespace qex
