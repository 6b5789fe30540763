#pragma once

#include "platform/fake/fake_file_system.h"
#include "platform/platform.h"

namespace platform {

// Every seam's in-memory implementation, for tests. Each test builds its own.
class FakePlatform {
 public:
  FakeFileSystem file_system;

  Platform Seams() { return Platform{&file_system}; }
};

}  // namespace platform
