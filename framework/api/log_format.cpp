/*
 * Cuts and pads UTF-8 text by characters instead of bytes, so that log columns stay aligned when a
 * name holds letters of more than one byte. Cutting and measuring rest on one test: a byte starts
 * a new character unless it is a continuation byte. ApiLogLine joins the padded pieces into one
 * line.
 */
#include "framework/api/log_format.h"

namespace framework {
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
    // The cut falls on the first byte of the character after the last one kept, so a multi-byte
    // character is not split.
    if (!IsContinuation(text[i]) && seen++ == count) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

std::string LastChars(std::string_view text, size_t count) {
  const size_t total = CharCount(text);
  if (total <= count) return std::string(text);
  // With 5 characters and a count of 3, skip is 2: two lead bytes are passed and the loop stops at
  // the third.
  size_t skip = total - count;
  size_t i = 0;
  for (; i < text.size(); ++i) {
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

std::string ApiLogLine(std::string_view event, size_t event_width, std::string_view label,
                       size_t label_width, std::string_view name, std::string_view guid_text,
                       bool guid_left_aligned) {
  const std::string guid = "[" + std::string(guid_text) + "]";
  return PadLeft(event, event_width) + " " + PadLeft(label, label_width) + " " +
         PadLeft(LastChars(name, 50), 50) + ", " + PadLeft("Guid:", 5) + " " +
         (guid_left_aligned ? PadRight(guid, 36) : PadLeft(guid, 36));
}

}  // namespace framework
