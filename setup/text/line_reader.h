#pragma once

#include <string>
#include <string_view>

namespace qex {

// Reads a text file's lines as the engine's text files are read: each line ends at CR LF, LF or
// CR; a final line without an end counts, an empty rest after the last line end does not.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  // The next line without its end; empty text at the end of the file.
  std::string Next() {
    size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string line(text_.substr(pos_, end - pos_));
    pos_ = end + 1;
    if (end < text_.size() && text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
      ++pos_;
    }
    return line;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace qex
