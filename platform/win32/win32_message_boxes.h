#pragma once

#include "platform/message_boxes.h"

namespace platform {

class Win32MessageBoxes : public MessageBoxes {
 public:
  int Show(uintptr_t owner, const std::string& text, const std::string& caption,
           uint32_t style) override;
  int ShowUtf8(uintptr_t owner, const std::string& text, const std::string& caption,
               uint32_t style) override;
  // A dialog of our own, built in memory: Windows' message box has no "to all" buttons.
  int ShowChoice(uintptr_t owner, const std::string& text, const std::string& caption,
                 uint32_t icon) override;
};

}  // namespace platform
