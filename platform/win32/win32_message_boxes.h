#pragma once

#include "platform/message_boxes.h"

namespace platform {

class Win32MessageBoxes : public MessageBoxes {
 public:
  int Show(uintptr_t owner, const std::string& text, const std::string& caption,
           uint32_t style) override;
  int ShowUtf8(uintptr_t owner, const std::string& text, const std::string& caption,
               uint32_t style) override;
};

}  // namespace platform
