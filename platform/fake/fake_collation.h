#pragma once

// The collations of the fake locale: English and Polish, shaped like the system's word sort over
// the characters tests use (ASCII, Latin-1, Latin Extended-A; other characters by code point).

#include <string>
#include <string_view>

namespace platform {

enum class FakeCollation { kEnglish, kPolish };

// Orders two UTF-16 texts. Letters decide first over the whole texts: blanks and punctuation
// before digits, digits before letters, letters of other alphabets last. English sorts a letter
// with a diacritic as its base letter (ą as a, ł as l); Polish sorts ą ć ę ł ń ó ś ź ż as letters
// of their own, each after its base letter (ź and then ż after z). Then the first diacritic
// decides (the plain letter first), then the first difference in case (small letter first),
// then code points, so only identical texts are equal. An unpaired surrogate reads as U+FFFD.
// Result -1, 0 or 1.
int CompareInFakeCollation(std::u16string_view a, std::u16string_view b, FakeCollation collation);

// Upper case of the letters of Latin-1, Latin Extended-A, basic Greek and basic Cyrillic; the
// other units stay as they are.
std::u16string FakeUpperCase(std::u16string_view text);

}  // namespace platform
