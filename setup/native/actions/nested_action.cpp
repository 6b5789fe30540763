/*
 * Runs an action from the thread's table inside another by swapping the thread's mode and
 * description for the nested ones, then putting the outer values back. An action without a perform
 * step throws before anything on the thread has changed.
 */
#include "setup/native/actions/nested_action.h"

#include <utility>

#include "setup/text/comma_text.h"
#include "setup/text/exceptions.h"

namespace qex {

bool PerformNestedAction(TNativeThread& thread, const std::string& action,
                         const std::string& description) {
  const auto found = thread.table().actions.find(action);
  if (found == thread.table().actions.end() || !found->second.perform) {
    throw Exception(action + " is not available in this build");
  }
  // Put back however the nested action ends.
  struct Restore {
    TNativeThread& thread;
    std::string mode;
    std::string description;
    bool nested;
    bool redirected;
    uint32_t view;
    // As a destructor it also runs when the nested action throws, so the outer action never
    // continues under the nested mode or registry view.
    ~Restore() {
      thread.Mode = std::move(mode);
      thread.Description = std::move(description);
      thread.Nested = nested;
      thread.Redirected = redirected;
      thread.ctx().Views.RegistryViewFlag = view;
    }
  } restore{thread,        thread.Mode,       thread.Description,
            thread.Nested, thread.Redirected, thread.ctx().Views.RegistryViewFlag};
  thread.Mode = action;
  thread.Description = description;
  thread.Nested = true;
  return found->second.perform(thread);
}

bool CreateFolderNested(TNativeThread& thread, const std::string& folder) {
  // Even a single folder is packed as comma text, the form in which descriptions are passed.
  return PerformNestedAction(thread, "Create Folder", ToCommaText({folder}));
}

}  // namespace qex
