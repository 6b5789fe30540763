#pragma once

#include <array>
#include <cstddef>

#include "framework/api/com_support.h"
#include "framework/api/vq_guids.h"

namespace framework {

// Package GUIDs for libraries loaded without a GUID of their own: thirty, numbered from 1.
class ReservedIds {
 public:
  static constexpr size_t kCount = 30;

  // The first free one, now taken; NoGUID when all are taken.
  GUID Allocate();
  // True when `id` is a reserved GUID that was taken; it is free again.
  bool Release(const GUID& id);

  // Reserved GUID `number` (1 to 30).
  static const GUID& Id(size_t number);

 private:
  std::array<bool, kCount> in_use_{};
};

}  // namespace framework
