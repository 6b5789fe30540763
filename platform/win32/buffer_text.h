#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace platform {

// The text a system call left in a buffer of `capacity` characters, given the length the call
// reported: the characters up to the first terminator among those it reports, never past the
// buffer. Calls differ in whether the length they report counts the terminator (and systems
// differ for the same call), so the length alone never decides where the text ends.
template <typename Char>
std::basic_string<Char> BufferText(const Char* buffer, size_t reported_length, size_t capacity) {
  if (buffer == nullptr) return {};
  const Char* end = buffer + std::min(reported_length, capacity);
  return std::basic_string<Char>(buffer, std::find(buffer, end, Char{}));
}

}  // namespace platform
