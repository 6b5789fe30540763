#include "setup/native/actions/nested_action.h"

#include "setup/text/comma_text.h"
#include "setup/text/exceptions.h"

namespace qex {

bool PerformNestedAction(TNativeThread& thread, const std::string& action,
                         const std::vector<std::string>& fields) {
  const auto found = thread.table().actions.find(action);
  if (found == thread.table().actions.end() || !found->second.perform) {
    throw Exception(action + " is not available in this build");
  }
  struct Restore {
    TNativeThread& thread;
    std::string mode;
    std::string description;
    bool nested;
    ~Restore() {
      thread.Mode = mode;
      thread.Description = description;
      thread.Nested = nested;
    }
  } restore{thread, thread.Mode, thread.Description, thread.Nested};
  thread.Mode = action;
  thread.Description = ToCommaText(fields);
  thread.Nested = true;
  return found->second.perform(thread);
}

}  // namespace qex
