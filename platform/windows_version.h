#pragma once

namespace platform {

// Which family of Windows the program runs on.
class WindowsVersion {
 public:
  virtual ~WindowsVersion() = default;

  // The NT family (Windows NT, 2000 and later) rather than Windows 95, 98 or Me.
  virtual bool IsWindowsNT() = 0;
};

}  // namespace platform
