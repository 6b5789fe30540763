#include "setup/system/current_folder_scope.h"

#include "platform/program_launcher.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

CurrentFolderScope::CurrentFolderScope(RunContext& ctx, const std::string& folder)
    : ctx_(ctx), previous_(ctx.seams.program_launcher->CurrentFolder()) {
  if (!folder.empty() && !ctx.seams.program_launcher->SetCurrentFolder(folder)) {
    ctx.Log.Write("The current folder cannot be changed to " + folder);
  }
}

CurrentFolderScope::~CurrentFolderScope() {
  if (!previous_.empty()) ctx_.seams.program_launcher->SetCurrentFolder(previous_);
}

}  // namespace qex
