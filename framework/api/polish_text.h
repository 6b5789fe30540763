#pragma once

// Case and order of the framework's UTF-8 texts: one fixed Polish order, independent of the
// machine's locale, so that sorted trees keep the same order everywhere.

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

// The same as PolishCompare(PolishUpperCase(a), PolishUpperCase(b)), without making the texts.
int PolishCompareIgnoringCase(std::string_view a, std::string_view b);

// The same orders over UTF-16 texts (as BSTRs hold them), without converting them: each pair
// orders as its UTF-8 forms do. An unpaired surrogate reads as U+FFFD.
int PolishCompare(std::u16string_view a, std::u16string_view b);
int PolishCompareIgnoringCase(std::u16string_view a, std::u16string_view b);
#ifdef _WIN32
int PolishCompare(std::wstring_view a, std::wstring_view b);
int PolishCompareIgnoringCase(std::wstring_view a, std::wstring_view b);
#endif

}  // namespace framework
