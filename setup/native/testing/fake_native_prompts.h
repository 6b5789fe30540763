#pragma once

#include <deque>
#include <string>
#include <vector>

#include "setup/native/native_prompts.h"

namespace qex {

// Scripted answers of the engine's questions (kCancel once they run out); records what was
// asked.
class FakeNativePrompts : public NativePrompts {
 public:
  struct Question {
    NativeQuestion kind;
    std::string caption;
    std::string text;
  };

  NativeAnswer Ask(NativeQuestion kind, const std::string& caption,
                   const std::string& text) override {
    asked.push_back({kind, caption, text});
    if (answers.empty()) return NativeAnswer::kCancel;
    const NativeAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<NativeAnswer> answers;
  std::vector<Question> asked;
};

}  // namespace qex
