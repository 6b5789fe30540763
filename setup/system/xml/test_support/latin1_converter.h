#pragma once

#include "setup/system/xml/xml_encoding.h"

namespace qex {

// Every code page as Latin-1, for tests: characters above U+00FF have no form; code page 1
// refuses everything, as a code page the system lacks.
class Latin1Converter : public CodePageConverter {
 public:
  std::optional<std::u16string> ToUtf16(std::string_view bytes, uint32_t code_page) override {
    if (code_page == 1) return std::nullopt;
    std::u16string wide;
    for (char c : bytes) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    return wide;
  }
  std::optional<std::string> FromUtf16(std::u16string_view text, uint32_t code_page) override {
    if (code_page == 1) return std::nullopt;
    std::string bytes;
    for (char16_t unit : text) {
      if (unit > 0xFF) return std::nullopt;
      bytes += static_cast<char>(unit);
    }
    return bytes;
  }
};

}  // namespace qex
