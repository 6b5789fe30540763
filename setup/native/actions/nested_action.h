#pragma once

#include <string>
#include <vector>

#include "setup/native/native_thread.h"

namespace qex {

// Performs `action` with the description `fields` inside the worker's current action: it adds
// no progress, and the worker's action, description and nesting are put back afterwards. False
// when the nested action stopped. An action this build does not have raises.
bool PerformNestedAction(TNativeThread& thread, const std::string& action,
                         const std::vector<std::string>& fields);

}  // namespace qex
