#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "setup/system/xml/xml_document.h"

namespace qex {

// Conversions between Windows code pages and UTF-16, which the platform provides.
class CodePageConverter {
 public:
  virtual ~CodePageConverter() = default;
  // nullopt when the bytes are not text of the code page (or the system lacks the code page).
  virtual std::optional<std::u16string> ToUtf16(std::string_view bytes, uint32_t code_page) = 0;
  // nullopt when a character has no form in the code page.
  virtual std::optional<std::string> FromUtf16(std::u16string_view text, uint32_t code_page) = 0;
};

// The encoding an encoding name of a declaration stands for ("UTF-8", "UTF-16", "ISO-8859-1",
// "windows-1252", ...; without regard to case). nullopt for a name this model does not know.
// UTF-16 is little-endian with a byte-order mark.
std::optional<XmlEncoding> EncodingForName(std::string_view name);

// Text in the encoding (without its byte-order mark) as UTF-8, and back. nullopt when the bytes
// or the text do not fit the encoding.
std::optional<std::string> DecodeText(std::string_view bytes, const XmlEncoding& encoding,
                                      CodePageConverter& converter);
std::optional<std::string> EncodeText(std::string_view utf8, const XmlEncoding& encoding,
                                      CodePageConverter& converter);

}  // namespace qex
