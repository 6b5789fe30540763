/*
 * Declares the Windows implementation of the WindowsVersion interface, a single yes-or-no
 * question.
 */
#pragma once

#include "platform/windows_version.h"

namespace platform {

class Win32WindowsVersion : public WindowsVersion {
 public:
  bool IsWindowsNT() override;
};

}  // namespace platform
