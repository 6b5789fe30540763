#pragma once

// UTF-8 and UTF-16 conversions of the programs' own (no system call): the one codec every module
// uses. The lenient forms put U+FFFD for each malformed sequence; the strict ones refuse the text.
// Malformed: a byte that starts no sequence, a sequence cut short, an overlong form, a surrogate
// or a value above U+10FFFF in UTF-8; an unpaired surrogate in UTF-16.

#include <optional>
#include <string>
#include <string_view>

namespace unicode {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string DecodeUtf8(std::string_view text);
// The code point of the sequence at `i`, moving `i` past it: U+FFFD for a malformed sequence, as
// DecodeUtf8 gives it. `i` must lie before the end.
char32_t NextCodePoint(std::string_view text, size_t& i);
// The same for the code unit or surrogate pair at `i` of UTF-16: U+FFFD for an unpaired
// surrogate, which is passed over alone.
char32_t NextCodePoint(std::u16string_view text, size_t& i);
void AppendUtf8(std::string& text, char32_t code);
void AppendUtf16(std::u16string& text, char32_t code);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

std::optional<std::u16string> Utf8ToUtf16Strict(std::string_view text);
std::optional<std::string> Utf16ToUtf8Strict(std::u16string_view text);

}  // namespace unicode
