/*
 * Measures, cuts and pads UTF-8 text by counting the bytes that start a character, so no cut
 * splits a well-formed one.
 */
#include "framework/packages/utf8_columns.h"

namespace framework::packages {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CharCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += IsContinuation(c) ? 0 : 1;
  return count;
}

}  // namespace

std::string FirstChars(std::string_view text, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Cuts where character `count` + 1 starts: "ałb" with 2 stops at byte 3 and gives "ał".
    if (!IsContinuation(text[i]) && seen++ == count) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

std::string LastChars(std::string_view text, size_t count) {
  size_t total = CharCount(text);
  // Also keeps the unsigned subtraction below from wrapping.
  if (total <= count) return std::string(text);
  size_t i = 0;
  for (size_t skip = total - count; i < text.size(); ++i) {
    // "ałb" with 2 skips one character and gives "łb"; with 0 the loop runs to the end and leaves
    // an empty text.
    if (!IsContinuation(text[i]) && skip-- == 0) break;
  }
  return std::string(text.substr(i));
}

std::string PadLeft(std::string_view text, size_t width) {
  const size_t length = CharCount(text);
  return std::string(length < width ? width - length : 0, ' ') + std::string(text);
}

std::string PadRight(std::string_view text, size_t width) {
  const size_t length = CharCount(text);
  return std::string(text) + std::string(length < width ? width - length : 0, ' ');
}

}  // namespace framework::packages
