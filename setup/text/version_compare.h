#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qex {

// Takes the first part of a dotted version: the number before the first "." (the text keeps what
// follows it), or the whole text (which becomes empty). A part that is not a number counts as 0.
int32_t TakeVersionPart(std::string& text);

// Compares the first four parts of two dotted versions in order: true when `a` is greater.
bool IsVersionGreater(std::string_view a, std::string_view b);

}  // namespace qex
