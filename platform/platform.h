#pragma once

#include "platform/file_system.h"

namespace platform {

// The seams handed to the core through its run context. The pointers are not owned: a
// Win32Platform (the product) or a FakePlatform (tests) owns the implementations.
struct Platform {
  FileSystem* file_system = nullptr;
};

}  // namespace platform
