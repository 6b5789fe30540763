#pragma once

#include <string>
#include <vector>

#include "setup/context/run_context.h"

namespace qex {

// Reading an install statement's parameters into an action's description. `statement_number` is
// the statement's 1-based number, `index` the parameter's.

// The parameter as written.
std::string StatementParam(RunContext& ctx, int statement_number, int index);
// The parameter with its variables expanded.
std::string ExpandedParam(RunContext& ctx, int statement_number, int index);
// The parameter as a path (variables expanded, path rules applied).
std::string PathParam(RunContext& ctx, int statement_number, int index);

// The description of a "prefix" action: the lines the statement put into the description
// prefix, then `fields`.
std::string PrefixedDescription(RunContext& ctx, const std::vector<std::string>& fields);

}  // namespace qex
