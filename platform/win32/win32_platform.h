#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_locale.h"
#include "platform/win32/win32_message_boxes.h"
#include "platform/win32/win32_virtual_machine_probe.h"
#include "platform/win32/win32_windows_version.h"

namespace platform {

// The product's seams: the real Windows implementations.
class Win32Platform {
 public:
  Win32FileSystem file_system;
  Win32Locale locale;
  Win32Clock clock;
  Win32VirtualMachineProbe virtual_machine_probe;
  Win32WindowsVersion windows_version;
  Win32MessageBoxes message_boxes;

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
