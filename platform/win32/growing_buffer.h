#pragma once

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/win32/buffer_text.h"

namespace platform {

// Runs a call shaped like GetShortPathName (buffer and its size in characters in; the length
// written, or the size needed, out; 0 on failure) with a buffer that grows to what it needs.
template <typename Char, typename Call>
std::optional<std::basic_string<Char>> GrowingBufferCall(Call call) {
  std::basic_string<Char> buffer(MAX_PATH, Char{});
  for (int attempt = 0; attempt < 8; ++attempt) {
    DWORD length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) return BufferText(buffer.data(), length, buffer.size());
    buffer.assign(std::max<size_t>(length + 1, buffer.size() * 2), Char{});
  }
  return std::nullopt;
}

}  // namespace platform
