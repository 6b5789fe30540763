/*
 * Removes the run's support folder; an empty path or missing folder needs no work, and a failed
 * deletion is logged, not raised.
 */
#include "setup/run/support_folder.h"

#include "setup/debug_log/debug_log.h"
#include "setup/system/file_checks.h"
#include "setup/system/file_utilities.h"

namespace qex {

void DeleteSupportFolder(RunContext& ctx) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  if (ctx.SupportFolder.empty() || !DirectoryExistsAnsi(fs, ctx.SupportFolder)) return;
  if (!DeleteFolderTree(fs, ctx.SupportFolder)) {
    ctx.Log.Write("Unable to remove " + ctx.SupportFolder);
  }
}

}  // namespace qex
