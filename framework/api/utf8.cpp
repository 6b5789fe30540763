/*
 * Converts between UTF-8 and code points. Decoding replaces malformed input and carries on, so it
 * does not fail on bad bytes; encoding appends to the caller's text.
 */
#include "framework/api/utf8.h"

#include <cstdint>

namespace framework {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string result;
  // Each code point takes at least one byte, so the byte count is enough room.
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    uint32_t code = lead;
    size_t extra = 0;
    if (lead >= 0x80) {
      if ((lead & 0xE0) == 0xC0) {
        code = lead & 0x1F;
        extra = 1;
      } else if ((lead & 0xF0) == 0xE0) {
        code = lead & 0x0F;
        extra = 2;
      } else if ((lead & 0xF8) == 0xF0) {
        code = lead & 0x07;
        extra = 3;
      } else {
        // A stray continuation byte or an impossible lead byte costs one U+FFFD, and decoding goes
        // on with the next byte.
        result.push_back(0xFFFD);
        continue;
      }
    }
    bool valid = true;
    for (size_t k = 0; k < extra; ++k) {
      // The byte that breaks a sequence is not consumed, since it may start the next character: E2
      // 41 gives U+FFFD and then "A".
      if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    result.push_back(code);
  }
  return result;
}

// The lead byte's high bits tell the length and each later byte carries six bits: U+20AC becomes
// E2 82 AC.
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

}  // namespace framework
