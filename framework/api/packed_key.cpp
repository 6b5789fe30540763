#include "framework/api/packed_key.h"

#include <cstdint>
#include <cstring>

namespace framework {
namespace {

// A BSTR's length prefix is a 32-bit word: each text starts on a multiple of its size.
constexpr size_t kPrefixSize = sizeof(uint32_t);

size_t PrefixOffset(size_t offset) { return (offset + kPrefixSize - 1) & ~(kPrefixSize - 1); }

size_t TextBytes(const VqVariant& part) {
  return (TextOfVqVariant(part).size() + 1) * sizeof(OLECHAR);
}

}  // namespace

PackedKey::PackedKey(std::span<const VqVariant> parts) : count_(parts.size()) {
  if (parts.empty()) return;
  size_t size = parts.size_bytes();
  for (const VqVariant& part : parts) {
    if (IsTextType(part.vt)) size = PrefixOffset(size) + kPrefixSize + TextBytes(part);
  }
  block_ = std::make_unique_for_overwrite<std::byte[]>(size);
  std::memcpy(block_.get(), parts.data(), parts.size_bytes());
  auto* own_parts = reinterpret_cast<VqVariant*>(block_.get());
  size_t offset = parts.size_bytes();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!IsTextType(parts[i].vt)) continue;
    const std::basic_string_view<OLECHAR> text = TextOfVqVariant(parts[i]);
    offset = PrefixOffset(offset);
    const auto bytes = static_cast<uint32_t>(text.size() * sizeof(OLECHAR));
    std::memcpy(block_.get() + offset, &bytes, kPrefixSize);
    offset += kPrefixSize;
    auto* units = reinterpret_cast<OLECHAR*>(block_.get() + offset);
    if (!text.empty()) std::memcpy(units, text.data(), bytes);
    units[text.size()] = 0;
    own_parts[i].text = units;
    offset += TextBytes(parts[i]);
  }
}

void PackedKey::clear() {
  block_.reset();
  count_ = 0;
}

}  // namespace framework
