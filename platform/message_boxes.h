#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Style bits of a message box, as Windows takes them.
inline constexpr uint32_t kMessageBoxOk = 0x00;
inline constexpr uint32_t kMessageBoxIconError = 0x10;
inline constexpr uint32_t kMessageBoxIconWarning = 0x30;

// Modal message boxes: the setup program's texts are ANSI (Show), the console program's UTF-8
// (ShowUtf8).
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // Shows the box, owned by `owner` (0 for none), and returns the button pressed.
  virtual int Show(uintptr_t owner, const std::string& text, const std::string& caption,
                   uint32_t style) = 0;
  virtual int ShowUtf8(uintptr_t owner, const std::string& text, const std::string& caption,
                       uint32_t style) = 0;
};

}  // namespace platform
