#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qex {

// Lines joined by CR LF (a memo's text, a list's selected items with a final CR LF).
std::string JoinLines(const std::vector<std::string>& lines, bool final_break);
// A text split at CR LF, CR or LF; a last line without an end counts.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace qex
