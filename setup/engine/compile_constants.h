#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qex {

// Most passes over the constants, and the largest text one expansion makes.
inline constexpr int kMaxConstantPasses = 32;
inline constexpr size_t kMaxConstantExpansion = 1 << 20;

// Replaces "#NAME#" (ignoring ASCII case) by the value of each pair NAME, value of the script's
// compile-time constants, pair after pair in list order; while the result still holds "#" and the
// last pass changed it, passes again. Text without "#" is returned unchanged; an unknown name stays
// as written; an incomplete last pair is ignored. A runaway expansion stops: after
// kMaxConstantPasses passes, or before a replacement that would make the text longer than
// kMaxConstantExpansion bytes, the text as expanded so far is returned.
std::string ExpandConstants(const std::vector<std::string>& compile_constants,
                            std::string_view text);

}  // namespace qex
