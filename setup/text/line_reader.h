#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qex {

// The position of the first CR or LF in `text` at or after `from`; text.size() when none is.
[[gnu::always_inline]] inline size_t FindLineEnd(std::string_view text, size_t from) {
  size_t end = from;
  // Eight bytes at a time (find_first_of would search the two line ends once for every byte).
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  while (end + 8 <= text.size()) {
    uint64_t bytes;
    std::memcpy(&bytes, text.data() + end, 8);
    const uint64_t cr = bytes ^ (kOnes * '\r');
    const uint64_t lf = bytes ^ (kOnes * '\n');
    // The high bit of each byte where `cr` or `lf` is zero, where the text has that line end;
    // the lowest such bit is exact (bytes above it may be marked wrongly).
    const uint64_t ends = (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighBits;
    if (ends != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        return end + static_cast<size_t>(std::countr_zero(ends) / 8);
      }
      break;
    }
    end += 8;
  }
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  return end;
}

// Reads a text file's lines as the engine's text files are read: each line ends at CR LF, LF or
// CR; a final line without an end counts, an empty rest after the last line end does not.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  // The next line without its end; empty text at the end of the file.
  std::string Next() { return std::string(NextView()); }

  // The same, as a view into the text.
  std::string_view NextView() {
    if (AtEnd()) return {};
    const size_t start = pos_;
    const size_t end = FindLineEnd(text_, start);
    pos_ = end + 1;
    if (end < text_.size() && text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
      ++pos_;
    }
    return text_.substr(start, end - start);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace qex
