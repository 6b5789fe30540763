#pragma once

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/locale.h"
#include "platform/message_boxes.h"
#include "platform/virtual_machine_probe.h"
#include "platform/windows_version.h"

namespace platform {

// The seams handed to the core through its run context. The pointers are not owned: a
// Win32Platform (the product) or a FakePlatform (tests) owns the implementations.
struct Platform {
  FileSystem* file_system = nullptr;
  Locale* locale = nullptr;
  Clock* clock = nullptr;
  VirtualMachineProbe* virtual_machine_probe = nullptr;
  WindowsVersion* windows_version = nullptr;
  MessageBoxes* message_boxes = nullptr;
};

}  // namespace platform
