/*
 * Splits a file into lines while holding one block of it at a time. A line within one block is
 * returned as a view of it; one that crosses blocks is gathered in carried_.
 */
#include "setup/context/text_file_reader.h"

#include <optional>

#include "setup/text/line_reader.h"

namespace qex {
namespace {

constexpr size_t kChunkBytes = 64 * 1024;

}  // namespace

bool TextFileReader::Fill() {
  if (position_ < buffer_.size()) return true;
  if (ended_) return false;
  std::optional<std::string> chunk = file_->Read(kChunkBytes);
  // An empty block is the normal end, no block a failed read; both stop further reads.
  if (!chunk || chunk->empty()) {
    ended_ = true;
    failed_ = !chunk;
    return false;
  }
  buffer_ = std::move(*chunk);
  position_ = 0;
  return true;
}

std::string_view TextFileReader::ReadLineView() {
  carried_.clear();
  bool carrying = false;
  while (Filled()) {
    const size_t end = FindLineEnd(buffer_, position_);
    if (end == buffer_.size()) {
      // Saved before Fill replaces the block: "ab" followed by "c\n" gives "abc".
      carried_.append(buffer_, position_);
      carrying = true;
      position_ = buffer_.size();
      continue;
    }
    std::string_view line = std::string_view(buffer_).substr(position_, end - position_);
    position_ = end + 1;
    if (buffer_[end] == '\r') {
      if (position_ == buffer_.size()) {
        // The LF of a CR LF may start the next block, which replaces this one.
        carried_.append(line);
        if (Filled() && buffer_[position_] == '\n') ++position_;
        return carried_;
      }
      if (buffer_[position_] == '\n') ++position_;
    }
    if (!carrying) return line;
    carried_.append(line);
    return carried_;
  }
  // Holds a last line without an end, or nothing.
  return carried_;
}

}  // namespace qex
