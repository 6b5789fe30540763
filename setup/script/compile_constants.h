#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qex {

// Most passes over the constants, the largest text one expansion makes, and the most bytes it
// scans (the text's size once per pair and pass).
inline constexpr int kMaxConstantPasses = 32;
inline constexpr size_t kMaxConstantExpansion = size_t{1} << 20;
inline constexpr size_t kMaxConstantScan = size_t{256} << 20;

// Replaces "#NAME#" (ignoring ASCII case) by the value of each pair NAME, value of the script's
// compile-time constants, pair after pair in list order; while the result still holds "#" and the
// last pass changed it, passes again. Text without "#" is returned unchanged; an unknown name stays
// as written; an incomplete last pair is ignored. A runaway expansion stops and returns the text
// as expanded so far: after kMaxConstantPasses passes, before a replacement that would make the
// text longer than kMaxConstantExpansion bytes, or once it has scanned kMaxConstantScan bytes.
std::string ExpandConstants(const std::vector<std::string>& compile_constants,
                            std::string_view text);

}  // namespace qex
