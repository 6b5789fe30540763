#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Style bits of a message box, as Windows takes them.
inline constexpr uint32_t kMessageBoxOk = 0x00;
inline constexpr uint32_t kMessageBoxYesNo = 0x04;
inline constexpr uint32_t kMessageBoxIconError = 0x10;
inline constexpr uint32_t kMessageBoxIconWarning = 0x30;
inline constexpr uint32_t kMessageBoxIconInformation = 0x40;
inline constexpr uint32_t kMessageBoxDefaultButton2 = 0x100;

// The buttons of a choice box, and the answers of every box: the button pressed (closing a
// choice box counts as Cancel).
inline constexpr int kChoiceCancel = 2;
inline constexpr int kChoiceYes = 6;
inline constexpr int kChoiceNo = 7;
inline constexpr int kChoiceNoToAll = 100;
inline constexpr int kChoiceYesToAll = 101;
inline constexpr uint32_t kMessageBoxIconQuestion = 0x20;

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
  // A box with the buttons Yes, No, Cancel, No to All and Yes to All and the icon (error or
  // question) of `icon`; one of the kChoice answers.
  virtual int ShowChoice(uintptr_t owner, const std::string& text, const std::string& caption,
                         uint32_t icon) = 0;
};

}  // namespace platform
