#pragma once

// A sorted tree's own copy of a key, kept in the form keys cross the interface in: normalized
// VqVariants whose texts are BSTRs (UTF-16, the length in bytes before, a zero unit after),
// parts and texts in one block. The tree compares it in place and copies parts out of it.

#include <cstddef>
#include <memory>
#include <span>

#include "framework/api/variant.h"

namespace framework {

class PackedKey {
 public:
  PackedKey() = default;
  // Copies `parts` (normalized: NormalizedVqVariant) and their texts.
  explicit PackedKey(std::span<const VqVariant> parts);

  std::span<const VqVariant> parts() const {
    return {reinterpret_cast<const VqVariant*>(block_.get()), count_};
  }
  size_t size() const { return count_; }
  // Frees the block: the key has no parts.
  void clear();

 private:
  std::unique_ptr<std::byte[]> block_;
  size_t count_ = 0;
};

}  // namespace framework
