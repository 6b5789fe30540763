#pragma once

#include <string>
#include <string_view>

#include "setup/context/run_context.h"

namespace qex {

// Parameter `param_index` (1-based) of the statement whose GUID line is `statement_id`, in the run
// language: its line of ctx.Translations with the compile-time constants expanded, or `text`
// unchanged when there is none. The constant LOCMODE selects the rule: "NEWONLY" (the default)
// translates only a text still equal to its original; "VARSONLY" translates only statements whose
// GUID line holds both "VELMORAN$" and "$VELMORAN" (in any case); any other mode translates
// whatever has a line.
std::string LocalizeParam(const RunContext& ctx, std::string_view text,
                          std::string_view statement_id, int param_index);

}  // namespace qex
