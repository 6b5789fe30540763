#pragma once

#include <functional>
#include <string>
#include <vector>

#include "setup/context/run_context.h"
#include "setup/native/native_thread.h"

namespace qex {

// What every action shares: reading the statement's parameters for its description, the frame
// around its work, and running another action inside it.

// Parameter `index` of statement `statement_number` (1-based), as the script holds it.
std::string NativeStatementParam(RunContext& ctx, int statement_number, int index);

// Field `index` of a description; empty past its end.
const std::string& NativeField(const std::vector<std::string>& fields, size_t index);

// The work of an action on the fields of its description; false when it stopped.
using NativeActionBody = bool (*)(TNativeThread& thread, const std::vector<std::string>& fields);

// The perform step of an action: logs its start, gives `body` the fields of the thread's
// description, and logs its end when the body succeeded.
std::function<bool(TNativeThread&)> FramedAction(NativeActionBody body);

// Performs another action inside the current one: it adds no progress; the thread's mode,
// description, flags and registry view are the current action's again afterwards. False when
// the nested action stopped.
bool PerformNestedAction(TNativeThread& thread, const std::string& mode,
                         const std::string& description);

}  // namespace qex
