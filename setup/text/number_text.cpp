/*
 * Turns text into integers under a lenient and a strict set of rules. TryStrToInt scans by hand,
 * and StrToInt and StrToIntDef differ only in how they treat its nullopt. ParseDecimal and
 * ParseHex32 leave conversion and overflow to std::from_chars and insist that it used the whole
 * text.
 */
#include "setup/text/number_text.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "setup/text/exceptions.h"

namespace qex {
namespace {

int DigitValue(char c, int base) {
  // 36 lies above both bases in use, so a character that is no digit ends as -1, as does 'a' in
  // base 10.
  int value = 36;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

std::optional<int32_t> TryStrToInt(std::string_view text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return std::nullopt;
  // A negative decimal may go one further, so that "-2147483648" is read.
  const int64_t limit = base == 16 ? 0xFFFFFFFFll : (negative ? 0x80000000ll : 0x7FFFFFFFll);
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
    if (value > limit) return std::nullopt;
  }
  if (negative) value = -value;
  // "$FFFFFFFF" is 4294967295 here and becomes -1.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

int32_t StrToIntDef(std::string_view text, int32_t fallback) {
  return TryStrToInt(text).value_or(fallback);
}

int32_t StrToInt(std::string_view text) {
  const std::optional<int32_t> value = TryStrToInt(text);
  if (!value) throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return *value;
}

std::optional<int64_t> ParseDecimal(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    // from_chars takes a minus but no plus; with the plus removed, "+-5" would otherwise pass as
    // -5.
    if (text.starts_with('-')) return std::nullopt;
  }
  const size_t digits = text.starts_with('-') ? 1 : 0;
  if (text.size() == digits || text.find_first_not_of("0123456789", digits) != text.npos) {
    return std::nullopt;
  }
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int32_t> ParseDecimal32(std::string_view text) {
  const std::optional<int64_t> value = ParseDecimal(text);
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*value);
}

std::optional<uint32_t> ParseHex32(std::string_view text) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  // For an unsigned value from_chars accepts no sign, and in "0x10" it stops at the x, so both
  // forms fail the test below.
  const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace qex
