/*
 * Packs a key's parts and their texts into one block in two passes: the constructor first adds up
 * the size, then copies the parts and lays each text behind them. The block is the object's inline
 * array or, when the size exceeds it, a heap allocation. Both passes must use the same offset
 * arithmetic, or the texts would overrun the block. Moving hands over a heap block as it is, but
 * copies inline bytes and redirects their text pointers.
 */
#include "framework/api/packed_key.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace framework {
namespace {

// A BSTR's length prefix is a 32-bit word: each text starts on a multiple of its size.
constexpr size_t kPrefixSize = sizeof(uint32_t);

// Rounds up to the next multiple of 4: 50 becomes (50 + 3) & ~3 = 52, and 52 stays 52.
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
  if (size > kInlineBytes) heap_ = std::make_unique_for_overwrite<std::byte[]>(size);
  std::byte* block = heap_ ? heap_.get() : inline_;
  // The copied parts still point at the caller's texts until the loop below redirects each text
  // pointer into the block.
  std::memcpy(block, parts.data(), parts.size_bytes());
  auto* own_parts = reinterpret_cast<VqVariant*>(block);
  size_t offset = parts.size_bytes();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!IsTextType(parts[i].vt)) continue;
    const std::basic_string_view<OLECHAR> text = TextOfVqVariant(parts[i]);
    offset = PrefixOffset(offset);
    const auto bytes = static_cast<uint32_t>(text.size() * sizeof(OLECHAR));
    std::memcpy(block + offset, &bytes, kPrefixSize);
    offset += kPrefixSize;
    auto* units = reinterpret_cast<OLECHAR*>(block + offset);
    if (!text.empty()) std::memcpy(units, text.data(), bytes);
    units[text.size()] = 0;
    own_parts[i].text = units;
    offset += TextBytes(parts[i]);
  }
}

PackedKey& PackedKey::operator=(PackedKey&& other) noexcept {
  if (this != &other) {
    // Must come before MoveFrom, which leaves heap_ alone when the other key is inline; block()
    // would then still pick the old heap block.
    clear();
    MoveFrom(other);
  }
  return *this;
}

void PackedKey::MoveFrom(PackedKey& other) noexcept {
  count_ = std::exchange(other.count_, 0);
  if (other.heap_ || count_ == 0) {
    heap_ = std::move(other.heap_);
    return;
  }
  std::memcpy(inline_, other.inline_, kInlineBytes);
  auto* own_parts = reinterpret_cast<VqVariant*>(inline_);
  for (size_t i = 0; i < count_; ++i) {
    if (!IsTextType(own_parts[i].vt) || own_parts[i].text == nullptr) continue;
    // The copied pointer still refers to the other object's array, so its distance from that
    // array's start is applied to this one.
    const auto offset = reinterpret_cast<const std::byte*>(own_parts[i].text) - other.inline_;
    own_parts[i].text = reinterpret_cast<OLECHAR*>(inline_ + offset);
  }
}

void PackedKey::clear() {
  heap_.reset();
  count_ = 0;
}

}  // namespace framework
