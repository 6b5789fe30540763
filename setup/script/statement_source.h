#pragma once

#include <string>
#include <string_view>

namespace qex {

// Head is the text before the first occurrence of the separator, Tail the text after it; without
// one (or with an empty separator) Head is the whole text and Tail empty.
void SplitAtSeparator(std::string_view text, std::string& head, std::string& tail,
                      std::string_view separator);

// An entry of the script's source list reads "<script path>*<line number>".
// The script's file name without folder and extension; empty without "*".
std::string GetSourceFileOfStatement(std::string_view entry);
// The line number; 0 without "*" or when it is not a number.
int GetSourceLineOfStatement(std::string_view entry);

}  // namespace qex
