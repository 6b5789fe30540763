/*
 * Converts between UTF-8, UTF-16 and code points through one loop, Convert, which pairs a reader
 * with an appender. The readers take one sequence, move the index and return nullopt for a
 * malformed one; the caller decides whether that becomes U+FFFD or refuses the text. The public
 * functions differ only in the pair and strictness they choose, so both forms agree on what is
 * malformed.
 */
#include "unicode/utf8.h"

#include <cstdint>

namespace unicode {
namespace {

// Reads the sequence at `i` and moves past it; nullopt for a malformed one, after which `i`
// stands behind its lead byte and the continuation bytes that were there.
std::optional<char32_t> NextUtf8(std::string_view text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  char32_t code = 0;
  size_t extra = 0;
  // The smallest value that needs this length; anything below is an overlong form. C0 AF decodes
  // to 0x2F, under 0x80, and is refused.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    code = lead & 0x1F;
    extra = 1;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    code = lead & 0x0F;
    extra = 2;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    code = lead & 0x07;
    extra = 3;
    minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  for (size_t k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed but read next as a lead: C4 7A gives
    // U+FFFD, then 'z'.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      return std::nullopt;
    }
    // Each byte adds six bits: E2 82 AC goes from 0x2 over 0x82 to 0x20AC.
    code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  // Checked once the whole sequence is consumed, so ED A0 80 counts as one malformed sequence, not
  // three.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  return code;
}

// Reads the code unit or surrogate pair at `i` and moves past it; nullopt for an unpaired
// surrogate, which is passed over alone.
std::optional<char32_t> NextUtf16(std::u16string_view text, size_t& i) {
  const char32_t unit = text[i++];
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  if (unit >= 0xDC00 || i >= text.size() || text[i] < 0xDC00 || text[i] > 0xDFFF) {
    return std::nullopt;
  }
  // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
  return 0x10000 + ((unit - 0xD800) << 10) + (text[i++] - 0xDC00);
}

// Converts `text` sequence by sequence: a malformed one gives U+FFFD, or nullopt when strict.
template <class Out, class In>
std::optional<Out> Convert(In text, std::optional<char32_t> (*next)(In, size_t&),
                           void (*append)(Out&, char32_t), bool strict) {
  Out result;
  // Only a first guess: one UTF-16 unit can need three UTF-8 bytes, and the string then grows.
  result.reserve(text.size());
  // Ends because each reader moves i by at least one unit, malformed input included.
  for (size_t i = 0; i < text.size();) {
    const std::optional<char32_t> code = next(text, i);
    if (!code && strict) return std::nullopt;
    append(result, code.value_or(kReplacementCharacter));
  }
  return result;
}

void AppendCodePoint(std::u32string& text, char32_t code) { text.push_back(code); }

}  // namespace

char32_t NextCodePoint(std::string_view text, size_t& i) {
  return NextUtf8(text, i).value_or(kReplacementCharacter);
}

char32_t NextCodePoint(std::u16string_view text, size_t& i) {
  return NextUtf16(text, i).value_or(kReplacementCharacter);
}

std::u32string DecodeUtf8(std::string_view text) {
  // The dereference relies on Convert returning nullopt only when strict.
  return *Convert<std::u32string, std::string_view>(text, NextUtf8, AppendCodePoint, false);
}

// Does not check the code: callers must keep out surrogates and values above U+10FFFF.
void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (code >> 6)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (code >> 12)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (code >> 18)));
    text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

void AppendUtf16(std::u16string& text, char32_t code) {
  if (code >= 0x10000) {
    // U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
    code -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  } else {
    text.push_back(static_cast<char16_t>(code));
  }
}

std::u16string Utf8ToUtf16(std::string_view text) {
  return *Convert<std::u16string, std::string_view>(text, NextUtf8, AppendUtf16, false);
}

std::string Utf16ToUtf8(std::u16string_view text) {
  return *Convert<std::string, std::u16string_view>(text, NextUtf16, AppendUtf8, false);
}

std::optional<std::u16string> Utf8ToUtf16Strict(std::string_view text) {
  return Convert<std::u16string, std::string_view>(text, NextUtf8, AppendUtf16, true);
}

std::optional<std::string> Utf16ToUtf8Strict(std::u16string_view text) {
  return Convert<std::string, std::u16string_view>(text, NextUtf16, AppendUtf8, true);
}

}  // namespace unicode
