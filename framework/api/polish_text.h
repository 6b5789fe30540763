#pragma once

// Case and order of the framework's own UTF-8 texts (handler names, and the grid's texts in a
// view made without a locale): one fixed Polish order, independent of the machine's locale.

#include <string>
#include <string_view>

namespace framework {

// Upper-cases the letters of Latin-1, Latin Extended-A (the Polish letters among them), basic
// Greek and basic Cyrillic; every other character stays as it is.
std::string PolishUpperCase(std::string_view text);

// Compares two texts in the Polish alphabetical order (a ą b c ć d e ę ... z ź ż), letters of
// other alphabets after it by code point, blanks and punctuation before digits, digits before
// letters. Texts equal in letters differ next by case (small letter first), and texts that are
// still equal by their code points, so only identical texts compare equal. Result <0, 0, >0.
int PolishCompare(std::string_view a, std::string_view b);

}  // namespace framework
