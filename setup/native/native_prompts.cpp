/*
 * Puts a question to the user through the message-box seam and translates the choice into the
 * engine's own answer.
 */
#include "setup/native/native_prompts.h"

#include "platform/message_boxes.h"

namespace qex {

NativeAnswer ChoiceBoxNativePrompts::Ask(NativeQuestion kind, const std::string& caption,
                                         const std::string& text) {
  const uint32_t icon = kind == NativeQuestion::kError ? platform::kMessageBoxIconError
                                                       : platform::kMessageBoxIconQuestion;
  switch (ctx_.seams.message_boxes->ShowChoice(ctx_.DialogWindowHandle, text, caption, icon)) {
    case platform::kChoiceYes:
      return NativeAnswer::kYes;
    case platform::kChoiceNo:
      return NativeAnswer::kNo;
    case platform::kChoiceNoToAll:
      return NativeAnswer::kNoToAll;
    case platform::kChoiceYesToAll:
      return NativeAnswer::kYesToAll;
    // Any other result counts as Cancel, so an unexpected value is never taken for consent.
    default:
      return NativeAnswer::kCancel;
  }
}

}  // namespace qex
