#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_file_system.h"

namespace platform {

// The product's seams: the real Windows implementations.
class Win32Platform {
 public:
  Win32FileSystem file_system;

  Platform Seams() { return Platform{&file_system}; }
};

}  // namespace platform
