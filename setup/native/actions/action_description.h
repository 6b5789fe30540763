#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/context/run_context.h"

namespace qex {

// Reading a statement's parameters into an action's description.

// Parameter `index` of statement `statement_number` (1-based) as written.
std::string StatementParam(RunContext& ctx, int statement_number, int index);
// The same with its variables expanded.
std::string ExpandedParam(RunContext& ctx, int statement_number, int index);
// The same read as a path (ExpandPath).
std::string PathParam(RunContext& ctx, int statement_number, int index);
// The same with every "[" and "]" made "$" first, so that a name in brackets reads a variable.
std::string BracketedParam(RunContext& ctx, int statement_number, int index);
// The text before the first "|".
std::string HeadOf(std::string_view text);

// The lines the statement put before its description, then `fields`, as comma text.
std::string PrefixedDescription(RunContext& ctx, std::vector<std::string> fields);

}  // namespace qex
