#pragma once

// A sorted tree's own copy of a key, kept in the form keys cross the interface in: normalized
// VqVariants whose texts are BSTRs (UTF-16, the length in bytes before, a zero unit after),
// parts and texts in one block. A key that fits is kept inside the object itself (so a tree's
// node holds its key beside its links), a longer one in a block of its own. The tree compares
// it in place and copies parts out of it.

#include <cstddef>
#include <memory>
#include <span>

#include "framework/api/variant.h"

namespace framework {

class PackedKey {
 public:
  // Bytes of parts and texts kept inside the object: two parts and a text of about 30
  // characters.
  static constexpr size_t kInlineBytes = 120;

  PackedKey() = default;
  // Copies `parts` (normalized: NormalizedVqVariant) and their texts.
  explicit PackedKey(std::span<const VqVariant> parts);
  // A key kept inside the object moves with its texts: their pointers follow.
  PackedKey(PackedKey&& other) noexcept { MoveFrom(other); }
  PackedKey& operator=(PackedKey&& other) noexcept;

  std::span<const VqVariant> parts() const {
    return {reinterpret_cast<const VqVariant*>(block()), count_};
  }
  size_t size() const { return count_; }
  // Frees the block: the key has no parts.
  void clear();

 private:
  const std::byte* block() const { return heap_ ? heap_.get() : inline_; }
  void MoveFrom(PackedKey& other) noexcept;

  std::unique_ptr<std::byte[]> heap_;
  size_t count_ = 0;
  alignas(VqVariant) std::byte inline_[kInlineBytes];
};

}  // namespace framework
