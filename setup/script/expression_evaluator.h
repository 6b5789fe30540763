#pragma once

#include <string>
#include <string_view>

namespace qex {

// Parentheses nest at most this deep; deeper nesting is an error.
inline constexpr int kMaxExpressionNesting = 256;

// Evaluates a condition: comparisons of double-quoted operands ("" inside stands for one quote)
// with =, <>, <, <=, >, >=, joined by "and" / "or" strictly from left to right, with parentheses.
// Two integers (optional sign, decimal digits, any length) compare as numbers, anything else byte
// by byte. Returns "TRUE", "FALSE" or "ERROR" (bad syntax, text left over).
std::string EvaluateExpression(std::string_view text);

// True unless the text, with every "$" taken as a double quote, evaluates to "ERROR".
bool ValidateExpression(std::string_view text);

}  // namespace qex
