#include "setup/context/text_file_reader.h"

#include <optional>

namespace qex {
namespace {

constexpr size_t kChunkBytes = 64 * 1024;

}  // namespace

bool TextFileReader::Fill() {
  if (position_ < buffer_.size()) return true;
  if (ended_) return false;
  std::optional<std::string> chunk = file_->Read(kChunkBytes);
  if (!chunk || chunk->empty()) {
    ended_ = true;
    failed_ = !chunk;
    return false;
  }
  buffer_ = std::move(*chunk);
  position_ = 0;
  return true;
}

bool TextFileReader::AtEnd() { return !Fill(); }

std::string TextFileReader::ReadLine() {
  std::string line;
  while (Fill()) {
    const size_t end = buffer_.find_first_of("\r\n", position_);
    if (end == std::string::npos) {
      line.append(buffer_, position_);
      position_ = buffer_.size();
      continue;
    }
    line.append(buffer_, position_, end - position_);
    position_ = end + 1;
    if (buffer_[end] == '\r' && Fill() && buffer_[position_] == '\n') ++position_;
    break;
  }
  return line;
}

}  // namespace qex
