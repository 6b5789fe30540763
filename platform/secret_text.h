#pragma once

#include <string>

namespace platform {

// Overwrites a text that held a password before its memory is given back or reused.
inline void WipeText(std::string& text) {
  volatile char* bytes = text.data();
  for (size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
  text.clear();
}

// Wipes a text the caller keeps when the scope is left, however it is left.
class WipedOnExit {
 public:
  explicit WipedOnExit(std::string& text) : text_(text) {}
  WipedOnExit(const WipedOnExit&) = delete;
  WipedOnExit& operator=(const WipedOnExit&) = delete;
  ~WipedOnExit() { WipeText(text_); }

 private:
  std::string& text_;
};

// A password held for one call: its bytes are overwritten when it goes. It cannot be copied, so
// that no second copy outlives the call unnoticed.
class SecretText {
 public:
  // Takes the text over: `source` is wiped.
  explicit SecretText(std::string& source) : text_(source) { WipeText(source); }
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() { WipeText(text_); }

  const std::string& Reveal() const { return text_; }

 private:
  std::string text_;
};

}  // namespace platform
