/*
 * Replaces %NAME% references with values from `environment` and lists that map as text entries.
 * Expansion runs once from left to right, and inserted values are not scanned again.
 */
#include "platform/fake/fake_system_info.h"

#include <cctype>

namespace platform {
namespace {

bool SameName(const std::string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> FakeSystemInfo::ExpandEnvironmentText(std::string_view text,
                                                                 size_t max_bytes) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('%', at);
    const size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
    // An unpaired percent sign ends the scan; the rest is copied as it stands.
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    out += text.substr(at, open - at);
    const std::string* value = nullptr;
    for (const auto& [key, item] : environment) {
      // Without a break, the last match in map order wins when keys differ only in case.
      if (SameName(key, name)) value = &item;
    }
    if (value) {
      out += *value;
      at = close + 1;
    } else {
      // The closing sign may open the next reference.
      out += text.substr(open, close - open);
      // With only B=1 defined, "%A%B%" first yields "%A", then "%B%" becomes 1, giving "%A1".
      at = close;
    }
  }
  out += text.substr(at);
  // One byte is reserved beyond the text: a limit of 4 admits "ABC" but not "ABCD".
  if (out.size() + 1 > max_bytes) return std::nullopt;
  return out;
}

std::vector<std::string> FakeSystemInfo::EnvironmentBlock() {
  std::vector<std::string> block;
  for (const auto& [name, value] : environment) block.push_back(name + "=" + value);
  return block;
}

}  // namespace platform
