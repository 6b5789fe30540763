#pragma once

#include <functional>
#include <string>
#include <vector>

#include "setup/native/native_thread.h"
#include "setup/native/native_undo.h"

namespace qex {

// The fields of an action's description, read by position.
using ActionFields = std::vector<std::string>;

// Field `index`, empty when the description has fewer.
const std::string& Field(const ActionFields& fields, size_t index);

// The frame every action runs in: the debug-log lines "<Mode>" before and "</Mode>" after a
// branch that succeeded, and the description split into its fields (read all before a nested
// action replaces the thread's description).
std::function<bool(TNativeThread&)> FramedAction(
    std::function<bool(TNativeThread&, const ActionFields&)> branch);

// Records an undo entry (`log`, through the thread's writers) with the retry pattern, before
// the change it stands for: an entry that cannot be written is a failed step, and a change
// whose entry was not written must not be made.
StepEnd LogUndoStep(TNativeThread& thread, const std::string& subject,
                    const std::function<bool()>& log);

// Ends a step of the retry pattern whose undo entry was recorded before it (when `logged`): a
// stop ends the action (false); a skipped step takes that entry back, since its change was not
// made; a step done writes `done_line` to the debug log. True when the action goes on.
bool EndLoggedStep(TNativeThread& thread, StepEnd end, bool logged, const std::string& done_line);

// For the duration of a branch that touches files, starts programs or the registry: file-system
// redirection off (forced, which also makes copy progress count) and the package's registry
// view; both as they were afterwards. A nested action inside such a branch changes neither.
class FileActionScope {
 public:
  explicit FileActionScope(TNativeThread& thread);
  FileActionScope(const FileActionScope&) = delete;
  FileActionScope& operator=(const FileActionScope&) = delete;
  ~FileActionScope();

 private:
  TNativeThread& thread_;
  bool redirected_;
  uint32_t view_flag_;
};

}  // namespace qex
