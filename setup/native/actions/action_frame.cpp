/*
 * Supplies the shared frame of the native actions: log lines around a branch, undo entries written
 * before changes, and the system state that file work needs. A step calls LogUndoStep, makes its
 * change with RetryStep and hands the outcome to EndLoggedStep.
 */
#include "setup/native/actions/action_frame.h"

#include <utility>

#include "setup/debug_log/debug_log.h"
#include "setup/system/registry_view.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/comma_text.h"

namespace qex {

const std::string& Field(const ActionFields& fields, size_t index) {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::string kEmpty;
  return index < fields.size() ? fields[index] : kEmpty;
}

std::function<bool(TNativeThread&)> FramedAction(
    std::function<bool(TNativeThread&, const ActionFields&)> branch) {
  return [branch = std::move(branch)](TNativeThread& thread) {
    // Copied, so both log lines carry the same name whatever the branch does to the thread.
    const std::string mode = thread.Mode;
    thread.ctx().Log.Write("        <" + mode + ">");
    if (!branch(thread, FromCommaText(thread.Description))) return false;
    thread.ctx().Log.Write("        </" + mode + ">");
    return true;
  };
}

StepEnd LogUndoStep(TNativeThread& thread, const std::string& subject,
                    const std::function<bool()>& log) {
  return RetryStep(thread, [&](std::string& error_text) {
    if (log()) return true;
    error_text = "The change log entry for " + subject + " cannot be written";
    return false;
  });
}

bool EndLoggedStep(TNativeThread& thread, StepEnd end, bool logged, const std::string& done_line) {
  if (end == StepEnd::kStop) return false;
  if (end == StepEnd::kSkipped) {
    if (logged) thread.DropLastLogEntry();
    return true;
  }
  thread.ctx().Log.Write(done_line);
  return true;
}

FileActionScope::FileActionScope(TNativeThread& thread)
    : thread_(thread),
      redirected_(thread.Redirected),
      view_flag_(thread.ctx().Views.RegistryViewFlag) {
  // When an outer scope has already switched redirection off, redirected_ is true and neither this
  // nor the destructor switches it, leaving that to the outer scope.
  if (!redirected_) DisableWow64Redirection(thread_.ctx(), true);
  thread_.Redirected = true;
  UsePackageRegistryView(thread_.ctx());
}

FileActionScope::~FileActionScope() {
  thread_.ctx().Views.RegistryViewFlag = view_flag_;
  if (!redirected_) RevertWow64Redirection(thread_.ctx(), true);
  thread_.Redirected = redirected_;
}

}  // namespace qex
