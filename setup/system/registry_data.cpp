/*
 * Converts between raw registry bytes and the engine's texts, lists and numbers, independent of
 * the machine's byte order.
 */
#include "setup/system/registry_data.h"

namespace qex {

std::string WithoutTerminatingNul(std::string_view data) {
  // One zero at most goes: "a\0\0" becomes "a\0".
  if (!data.empty() && data.back() == '\0') data.remove_suffix(1);
  return std::string(data);
}

std::vector<std::string> MultiStringItems(std::string_view text) {
  std::vector<std::string> items;
  while (!text.empty()) {
    const size_t end = text.find('\0');
    // Without a further zero `end` is npos, and substr takes the rest.
    const std::string_view item = text.substr(0, end);
    if (item.empty()) break;
    items.emplace_back(item);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return items;
}

std::optional<uint32_t> DwordFromData(std::string_view data) {
  if (data.size() != 4) return std::nullopt;
  uint32_t value = 0;
  // Goes from the highest byte down: 78 56 34 12 gives 0x12345678. The cast keeps bytes from 0x80
  // up from being sign-extended over the other bits.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[i]);
  return value;
}

std::string DwordData(uint32_t value) {
  std::string data(4, '\0');
  for (char& byte : data) {
    byte = static_cast<char>(value & 0xFF);
    value >>= 8;
  }
  return data;
}

std::string BytesToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // Unsigned, so that the shift gives an index from 0 to 15.
  for (unsigned char byte : bytes) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return hex;
}

}  // namespace qex
