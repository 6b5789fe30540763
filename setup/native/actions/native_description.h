#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/context/run_context.h"

namespace qex {

// Reading an install statement's parameters into an action's description. `statement_number` is
// the statement's 1-based number, `index` the parameter's.

// The parameter as written.
std::string StatementParam(const CompiledScript& script, int statement_number, int index);
// The parameter with its variables expanded.
std::string ExpandedParam(RunContext& ctx, int statement_number, int index);
// The parameter as a path (variables expanded, path rules applied).
std::string PathParam(RunContext& ctx, int statement_number, int index);

// The parameter with every "[" and "]" made "$" before its variables are expanded, so that a
// name in square brackets reads the variable.
std::string BracketedParam(RunContext& ctx, int statement_number, int index);
// The text before the first "|".
std::string HeadOf(std::string_view text);

// The description of a "prefix" action: the lines the statement put into the description
// prefix, then `fields`.
std::string PrefixedDescription(const NativeEngineState& native,
                                const std::vector<std::string>& fields);

}  // namespace qex
