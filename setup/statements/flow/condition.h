#pragma once

#include <string_view>

#include "setup/run/script_run.h"

namespace qex {

// Compares two sides by a comparison code. When both sides are 32-bit integers: "0", "1", "3"
// and "4" equal, "2" greater. Otherwise: "0" equal, "1" left contains right, "2" greater in byte
// order, "3" contains ignoring case, "4" equal ignoring ASCII case. "6" compares both as dotted
// versions. Any other code is false.
bool CompareCondition(std::string_view left, std::string_view code, std::string_view right);

// The condition of the statement running (If, Else If, While, Until): parameter 1 a variable
// (NAME or $NAME$), 2 the comparison code, 3 the value, 4 the negation flag. Code "5" asks
// whether the variable is defined.
bool EvaluateCondition(ScriptRun& run);

}  // namespace qex
