/*
 * Gives actions their common frame: parameters are read from the script by statement number, the
 * description is split into fields for the body, and one action can run another on the same
 * thread. A nested run borrows the thread's own state, so that state is saved before the run and
 * restored after it.
 */
#include "setup/native/actions/native_action_support.h"

#include <utility>

#include "setup/debug_log/debug_log.h"
#include "setup/script/statement_params.h"
#include "setup/text/comma_text.h"
#include "setup/text/exceptions.h"

namespace qex {

std::string NativeStatementParam(RunContext& ctx, int statement_number, int index) {
  const std::string& id = ctx.Script.StatementIds.Get(statement_number - 1);
  return GetStatementParam(ctx.Script.ParameterLists, id, index);
}

const std::string& NativeField(const std::vector<std::string>& fields, size_t index) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kNone;
  return index < fields.size() ? fields[index] : kNone;
}

std::function<bool(TNativeThread&)> FramedAction(NativeActionBody body) {
  return [body](TNativeThread& thread) {
    RunContext& ctx = thread.ctx();
    WriteDebugLog(ctx, "        <" + thread.Mode + ">");
    // The description is split when the action runs, not when the frame is made, so a nested
    // action gets its own fields.
    const std::vector<std::string> fields = FromCommaText(thread.Description);
    // A stopped body leaves the start line in the log without its closing line.
    if (!body(thread, fields)) return false;
    WriteDebugLog(ctx, "        </" + thread.Mode + ">");
    return true;
  };
}

bool PerformNestedAction(TNativeThread& thread, const std::string& mode,
                         const std::string& description) {
  const auto found = thread.table().actions.find(mode);
  if (found == thread.table().actions.end() || !found->second.perform) {
    throw Exception(mode + " is not available in this build");
  }
  // Put back however the nested action ends.
  struct Restore {
    TNativeThread& thread;
    std::string mode;
    std::string description;
    bool nested;
    bool redirected;
    uint32_t view;
    // Runs on a normal return and on an exception alike, after the nested result has been taken.
    ~Restore() {
      thread.Mode = std::move(mode);
      thread.Description = std::move(description);
      thread.Nested = nested;
      thread.Redirected = redirected;
      thread.ctx().RegistryViewFlag = view;
    }
  } restore{thread,        thread.Mode,       thread.Description,
            thread.Nested, thread.Redirected, thread.ctx().RegistryViewFlag};
  thread.Mode = mode;
  thread.Description = description;
  thread.Nested = true;
  return found->second.perform(thread);
}

}  // namespace qex
