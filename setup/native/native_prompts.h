#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The answers of the engine's questions.
enum class NativeAnswer { kYes, kNo, kCancel, kNoToAll, kYesToAll };

// The kind of a question: an error (retry?) or a confirmation (overwrite?).
enum class NativeQuestion { kError, kConfirmation };

// Asks the user on the main thread, in a message dialog owned by the dialog on screen, with the
// buttons Yes, No, Cancel, No to All and Yes to All.
class NativePrompts {
 public:
  virtual ~NativePrompts() = default;
  virtual NativeAnswer Ask(NativeQuestion kind, const std::string& caption,
                           const std::string& text) = 0;
};

// The questions as the setup program asks them: a choice box of the message-box seam, owned by
// the dialog on screen, with the error or question icon.
class ChoiceBoxNativePrompts : public NativePrompts {
 public:
  explicit ChoiceBoxNativePrompts(RunContext& ctx) : ctx_(ctx) {}
  NativeAnswer Ask(NativeQuestion kind, const std::string& caption,
                   const std::string& text) override;

 private:
  RunContext& ctx_;
};

}  // namespace qex
