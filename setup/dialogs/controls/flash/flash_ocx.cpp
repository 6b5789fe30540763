/*
 * Decides whether the shipped Flash control library is newer than those in the system folder, and
 * puts it there as flash.ocx and registers it. Both work on file versions read as single numbers.
 */
#include "setup/dialogs/controls/flash/flash_ocx.h"

#include <optional>

#include "setup/actions/workers/find_all_files.h"
#include "setup/debug_log/debug_log.h"
#include "setup/system/unique_names.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// The upper half carries the major and minor numbers, so plain comparison orders versions: 10.0 is
// above any 9.x.
uint64_t VersionNumber(const platform::FileVersionWords& words) {
  return (static_cast<uint64_t>(words.most_significant) << 32) | words.least_significant;
}

std::optional<uint64_t> FileVersionOf(RunContext& ctx, const std::string& file) {
  const std::optional<platform::FileVersionWords> words = ctx.seams.system_info->FileVersion(file);
  if (!words) return std::nullopt;
  return VersionNumber(*words);
}

}  // namespace

bool ShippedFlashIsNewer(RunContext& ctx, const std::string& flash_ocx_path) {
  const std::optional<uint64_t> shipped = FileVersionOf(ctx, flash_ocx_path);
  if (!shipped) return false;
  const std::string system = AddBackslash(ctx.seams.system_info->SystemFolder());
  // Stays 0 when no library is found or none has a version, so any shipped version above 0 then
  // counts as newer.
  uint64_t highest = 0;
  for (const std::string& found :
       ListFilesAndFolders(*ctx.seams.file_system, {system + "*flash*.ocx", true, false})) {
    highest = std::max(highest, FileVersionOf(ctx, found).value_or(0));
  }
  return *shipped > highest;
}

bool RegisterFlashOcx(RunContext& ctx, const std::string& flash_ocx_path, bool auto_register) {
  if (!auto_register) return false;
  platform::FileSystem& files = *ctx.seams.file_system;
  const std::string system = AddBackslash(ctx.seams.system_info->SystemFolder());
  const std::string target = system + "flash.ocx";
  const std::optional<uint64_t> installed = FileVersionOf(ctx, target);
  const std::optional<uint64_t> shipped = FileVersionOf(ctx, flash_ocx_path);
  // An equal version is kept, and so is an installed one when the shipped file has no version. It
  // is still registered below.
  const bool keep_installed = installed && (!shipped || *installed >= *shipped);
  if (!keep_installed) {
    // Copied under a temporary name in the same folder and then moved, so a failed copy leaves the
    // present flash.ocx untouched.
    const UniqueName fresh = CreateUniqueTempFile(files, system, "fla");
    if (fresh.path.empty()) {
      ctx.Log.Write("The Flash control library could not be copied to " + system + " (error " +
                    std::to_string(fresh.error) + ")");
      return false;
    }
    if (!files.CopyFileReplacing(flash_ocx_path, fresh.path) ||
        !files.MoveFileReplacing(fresh.path, target)) {
      files.RemoveFile(fresh.path);
      ctx.Log.Write("The Flash control library could not be put in " + target);
      return false;
    }
  }
  return ctx.seams.com_servers->CallServerRegistration(target, true);
}

}  // namespace qex
