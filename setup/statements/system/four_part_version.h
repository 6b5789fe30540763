#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qex {

// A version a.b.c.d, compared part by part from the first.
using FourPartVersion = std::array<int64_t, 4>;

// The number before each "." in turn; a part that is not a number, or is missing, counts as 0.
FourPartVersion ParseFourPartVersion(std::string_view text);
std::string FourPartVersionText(const FourPartVersion& version);

}  // namespace qex
