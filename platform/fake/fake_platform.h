#pragma once

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_locale.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/fake/fake_virtual_machine_probe.h"
#include "platform/fake/fake_windows_version.h"
#include "platform/platform.h"

namespace platform {

// Every seam's in-memory implementation, for tests. Each test builds its own.
class FakePlatform {
 public:
  FakeFileSystem file_system;
  FakeLocale locale;
  FakeClock clock;
  FakeVirtualMachineProbe virtual_machine_probe;
  FakeWindowsVersion windows_version;
  FakeMessageBoxes message_boxes;

  Platform Seams() {
    return Platform{
        .file_system = &file_system,
        .locale = &locale,
        .clock = &clock,
        .virtual_machine_probe = &virtual_machine_probe,
        .windows_version = &windows_version,
        .message_boxes = &message_boxes,
    };
  }
};

}  // namespace platform
