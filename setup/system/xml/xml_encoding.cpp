#include "setup/system/xml/xml_encoding.h"

#include <cctype>
#include <charconv>

namespace qex {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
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
    return CodePage(28590 + *part);
  }
  for (std::string_view prefix : {"windows-", "cp", "ibm"}) {
    if (auto number = NumberAfter(lower, prefix); number && *number >= 37 && *number < 65000) {
      return CodePage(*number);
    }
  }
  return std::nullopt;
}

void AppendUtf8(uint32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    uint32_t code_point = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
      length = 1;
      code_point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code_point = lead & 0x1F;
      minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code_point = lead & 0x0F;
      minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code_point = lead & 0x07;
      minimum = 0x10000;
    } else {
      return std::nullopt;
    }
    if (text.size() - i < static_cast<size_t>(length)) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code_point = (code_point << 6) | (next & 0x3F);
    }
    if (code_point < minimum || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point <= 0xDFFF)) {
      return std::nullopt;
    }
    if (code_point >= 0x10000) {
      code_point -= 0x10000;
      out += static_cast<char16_t>(0xD800 | (code_point >> 10));
      out += static_cast<char16_t>(0xDC00 | (code_point & 0x3FF));
    } else {
      out += static_cast<char16_t>(code_point);
    }
    i += length;
  }
  return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t unit = text[i];
    if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
        return std::nullopt;
      }
      unit = 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    AppendUtf8(unit, out);
  }
  return out;
}

std::optional<std::string> DecodeText(std::string_view bytes, const XmlEncoding& encoding,
                                      CodePageConverter& converter) {
  switch (encoding.kind) {
    case XmlEncoding::Kind::kUtf8:
      if (!Utf8ToUtf16(bytes)) return std::nullopt;
      return std::string(bytes);
    case XmlEncoding::Kind::kUtf16Le:
    case XmlEncoding::Kind::kUtf16Be: {
      if (bytes.size() % 2 != 0) return std::nullopt;
      const bool little = encoding.kind == XmlEncoding::Kind::kUtf16Le;
      std::u16string wide(bytes.size() / 2, u'\0');
      for (size_t i = 0; i < wide.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        wide[i] = little ? static_cast<char16_t>(first | (second << 8))
                         : static_cast<char16_t>((first << 8) | second);
      }
      return Utf16ToUtf8(wide);
    }
    case XmlEncoding::Kind::kCodePage: {
      if (bytes.empty()) return std::string();
      const auto wide = converter.ToUtf16(bytes, encoding.code_page);
      if (!wide || wide->empty()) return std::nullopt;
      return Utf16ToUtf8(*wide);
    }
  }
  return std::nullopt;
}

std::optional<std::string> EncodeText(std::string_view utf8, const XmlEncoding& encoding,
                                      CodePageConverter& converter) {
  if (encoding.kind == XmlEncoding::Kind::kUtf8) {
    if (!Utf8ToUtf16(utf8)) return std::nullopt;
    return std::string(utf8);
  }
  const auto wide = Utf8ToUtf16(utf8);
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
    bytes += little ? low : high;
    bytes += little ? high : low;
  }
  return bytes;
}

}  // namespace qex
