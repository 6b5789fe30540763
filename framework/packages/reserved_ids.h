#pragma once

#include <array>
#include <cstddef>

#include "framework/packages/package_guid.h"

namespace framework::packages {

// Package GUIDs for libraries loaded without a GUID of their own: thirty, numbered from 1.
class ReservedIds {
 public:
  static constexpr size_t kCount = 30;

  // The first free one, now taken; kNoGuid when all are taken.
  Guid Allocate();
  // True when `id` is a reserved GUID that was taken; it is free again.
  bool Release(const Guid& id);

  // Reserved GUID `number` (1 to 30).
  static const Guid& Id(size_t number);

 private:
  std::array<bool, kCount> in_use_{};
};

}  // namespace framework::packages
