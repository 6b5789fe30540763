#pragma once

#include <string>

namespace qex {

// Overwrites the text's characters with zeros (a write the compiler keeps) and empties it.
inline void WipeText(std::string& text) {
  volatile char* bytes = text.data();
  for (size_t i = 0; i < text.size(); ++i) bytes[i] = '\0';
  text.clear();
}

// Wipes a text when it goes out of scope, however the scope is left.
class WipedOnExit {
 public:
  explicit WipedOnExit(std::string& text) : text_(text) {}
  WipedOnExit(const WipedOnExit&) = delete;
  WipedOnExit& operator=(const WipedOnExit&) = delete;
  ~WipedOnExit() { WipeText(text_); }

 private:
  std::string& text_;
};

}  // namespace qex
