/*
 * Stands in for message boxes: each call is logged in `shown` in order and returns at once with a
 * preset answer.
 */
#pragma once

#include <vector>

#include "platform/message_boxes.h"

namespace platform {

// Records every box shown and answers with `answer`.
class FakeMessageBoxes : public MessageBoxes {
 public:
  struct Box {
    uintptr_t owner = 0;
    std::string text;
    std::string caption;
    uint32_t style = 0;
  };

  int Show(uintptr_t owner, const std::string& text, const std::string& caption,
           uint32_t style) override {
    shown.push_back(Box{owner, text, caption, style});
    return answer;
  }
  int ShowUtf8(uintptr_t owner, const std::string& text, const std::string& caption,
               uint32_t style) override {
    // Goes through Show, so the box is logged once and `answer` applies here too.
    return Show(owner, text, caption, style);
  }

  int ShowChoice(uintptr_t owner, const std::string& text, const std::string& caption,
                 uint32_t icon) override {
    // The icon is stored in `style`; the reply comes from `choice_answer`, independent of
    // `answer`.
    shown.push_back(Box{owner, text, caption, icon});
    return choice_answer;
  }

  std::vector<Box> shown;
  int answer = 1;
  int choice_answer = kChoiceCancel;
};

}  // namespace platform
