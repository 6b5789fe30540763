/*
 * Checks BufferText with reported lengths short of, at and past the terminator or the buffer's
 * end, and with a null buffer and wide characters.
 */
#include "platform/win32/buffer_text.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(BufferTextTest, TextEndsAtTheTerminatorOrTheBuffersEnd) {
  struct Case {
    const char* name;
    std::string buffer;
    size_t reported;
    std::string text;
  };
  // The explicit size 6 keeps the embedded terminator and the leftover "xy" in the string; without
  // it the text would stop at "abc".
  const Case cases[] = {
      {"length without the terminator", std::string("abc\0xy", 6), 3, "abc"},
      {"length with the terminator", std::string("abc\0xy", 6), 4, "abc"},
      {"length past the terminator", std::string("abc\0xy", 6), 6, "abc"},
      {"length past the buffer", "abcd", 100, "abcd"},
      {"no length", "abc", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BufferText(c.buffer.data(), c.reported, c.buffer.size()), c.text) << c.name;
  }
  EXPECT_EQ(BufferText<char>(nullptr, 5, 5), "");
  const wchar_t wide[] = L"wide";
  EXPECT_EQ(BufferText(wide, 5, 5), L"wide");
}

}  // namespace
}  // namespace platform
