/*
 * Remembers the launcher's current folder, switches to another and switches back on destruction.
 */
#include "setup/system/current_folder_scope.h"

#include "platform/program_launcher.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// previous_ is read in the initializer list, before the body changes the folder. An empty `folder`
// changes and logs nothing.
CurrentFolderScope::CurrentFolderScope(platform::ProgramLauncher& launcher, DebugLog& log,
                                       const std::string& folder)
    : launcher_(launcher), previous_(launcher.CurrentFolder()) {
  if (!folder.empty() && !launcher.SetCurrentFolder(folder)) {
    log.Write("The current folder cannot be changed to " + folder);
  }
}

CurrentFolderScope::~CurrentFolderScope() {
  if (!previous_.empty()) launcher_.SetCurrentFolder(previous_);
}

}  // namespace qex
