/*
 * Maps the encoding names of XML declarations to an XmlEncoding and converts text between that
 * encoding and UTF-8. UTF-16 is taken apart and put together here byte by byte, while code pages
 * go through the caller's CodePageConverter. UTF-8 and UTF-16 are checked strictly, so malformed
 * input gives nullopt, not replacement characters. Byte-order marks are neither expected nor
 * written by the conversions.
 */
#include "setup/system/xml/xml_encoding.h"

#include <cctype>
#include <charconv>

#include "unicode/utf8.h"

namespace qex {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which bytes from 0x80 up would be where char is signed.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The number after `prefix` in `name`, when name is the prefix and a decimal number only.
std::optional<uint32_t> NumberAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
  uint32_t number = 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  auto [end, error] = std::from_chars(first, last, number);
  // Trailing characters and numbers too large for 32 bits are refused: "cp1252" gives 1252,
  // "cp1252x" gives nothing.
  if (error != std::errc() || end != last) return std::nullopt;
  return number;
}

XmlEncoding CodePage(uint32_t code_page) {
  return {XmlEncoding::Kind::kCodePage, code_page, false};
}

struct NamedCodePage {
  const char* name;
  uint32_t code_page;
};

constexpr NamedCodePage kNamedCodePages[] = {
    {"us-ascii", 20127}, {"ascii", 20127},  {"latin1", 28591}, {"shift_jis", 932},
    {"gb2312", 936},     {"gbk", 936},      {"big5", 950},     {"euc-kr", 51949},
    {"euc-jp", 51932},   {"koi8-r", 20866}, {"koi8-u", 21866}, {"iso-2022-jp", 50220},
    {"ibm437", 437},     {"ibm850", 850},   {"ibm852", 852},   {"ibm866", 866},
};

}  // namespace

std::optional<XmlEncoding> EncodingForName(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "utf-8" || lower == "utf8") return XmlEncoding{};
  if (lower == "utf-16" || lower == "utf16" || lower == "utf-16le" || lower == "unicode") {
    return XmlEncoding{XmlEncoding::Kind::kUtf16Le, 0, true};
  }
  if (lower == "utf-16be") return XmlEncoding{XmlEncoding::Kind::kUtf16Be, 0, true};
  for (const NamedCodePage& named : kNamedCodePages) {
    if (lower == named.name) return CodePage(named.code_page);
  }
  if (auto part = NumberAfter(lower, "iso-8859-"); part && *part >= 1 && *part <= 16) {
    // "iso-8859-1" gives 28591 and "iso-8859-16" gives 28606. Parts outside 1 to 16 match no
    // prefix below either and end as unknown.
    return CodePage(28590 + *part);
  }
  for (std::string_view prefix : {"windows-", "cp", "ibm"}) {
    // The range keeps out numbers such as 65001, the Windows code page for UTF-8, so "cp65001" is
    // unknown here.
    if (auto number = NumberAfter(lower, prefix); number && *number >= 37 && *number < 65000) {
      return CodePage(*number);
    }
  }
  return std::nullopt;
}

std::optional<std::string> DecodeText(std::string_view bytes, const XmlEncoding& encoding,
                                      CodePageConverter& converter) {
  switch (encoding.kind) {
    case XmlEncoding::Kind::kUtf8:
      // The converted text is thrown away; the call only proves that the bytes are well-formed.
      if (!unicode::Utf8ToUtf16Strict(bytes)) return std::nullopt;
      return std::string(bytes);
    case XmlEncoding::Kind::kUtf16Le:
    case XmlEncoding::Kind::kUtf16Be: {
      // An odd count would leave half a unit at the end, which the loop below could not read.
      if (bytes.size() % 2 != 0) return std::nullopt;
      const bool little = encoding.kind == XmlEncoding::Kind::kUtf16Le;
      std::u16string wide(bytes.size() / 2, u'\0');
      for (size_t i = 0; i < wide.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // The bytes 41 00 give 0x0041 in little-endian order, and 00 41 gives the same in
        // big-endian order.
        wide[i] = little ? static_cast<char16_t>(first | (second << 8))
                         : static_cast<char16_t>((first << 8) | second);
      }
      return unicode::Utf16ToUtf8Strict(wide);
    }
    case XmlEncoding::Kind::kCodePage: {
      // Empty input has to be answered before the call, because an empty result from the converter
      // counts as a failure below.
      if (bytes.empty()) return std::string();
      const auto wide = converter.ToUtf16(bytes, encoding.code_page);
      if (!wide || wide->empty()) return std::nullopt;
      return unicode::Utf16ToUtf8Strict(*wide);
    }
  }
  return std::nullopt;
}

std::optional<std::string> EncodeText(std::string_view utf8, const XmlEncoding& encoding,
                                      CodePageConverter& converter) {
  if (encoding.kind == XmlEncoding::Kind::kUtf8) {
    if (!unicode::Utf8ToUtf16Strict(utf8)) return std::nullopt;
    return std::string(utf8);
  }
  const auto wide = unicode::Utf8ToUtf16Strict(utf8);
  if (!wide) return std::nullopt;
  if (encoding.kind == XmlEncoding::Kind::kCodePage) {
    if (wide->empty()) return std::string();
    return converter.FromUtf16(*wide, encoding.code_page);
  }
  const bool little = encoding.kind == XmlEncoding::Kind::kUtf16Le;
  std::string bytes;
  bytes.reserve(wide->size() * 2);
  for (char16_t unit : *wide) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    // Surrogate pairs need no special care: their two units keep their order, and only the bytes
    // within each unit are arranged.
    bytes += little ? low : high;
    bytes += little ? high : low;
  }
  return bytes;
}

}  // namespace qex
