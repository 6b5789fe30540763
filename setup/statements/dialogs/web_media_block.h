#pragma once

#include <string>
#include <string_view>

#include "setup/context/run_context.h"
#include "setup/run/script_run.h"

namespace qex {

// The stored value of the web media block of that name (names compared without case); empty
// when the script has none.
std::string FindWebMediaBlock(RunContext& ctx, const std::string& name);

// The plain value of a stored block value: each character is first combined by exclusive or with
// the low byte of its position, then the text is read as pairs of hexadecimal digits, low digit
// first. A last character without its pair, and a pair that is no hexadecimal number, give
// nothing.
std::string UnscrambleWebMediaValue(std::string_view stored);

// "Web Media Block": the following install statements take their web media from this block.
void StatementWebMediaBlock(ScriptRun& run);

}  // namespace qex
