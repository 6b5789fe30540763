#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_system.h"

namespace qex {

// A text file read line by line, with the path it was opened by. Lines end at CR LF, LF or CR;
// a last line without an end counts. A read that fails ends the file.
class TextFileReader {
 public:
  TextFileReader(std::string path, std::unique_ptr<platform::ReadOnlyFile> file)
      : path_(std::move(path)), file_(std::move(file)) {}

  const std::string& path() const { return path_; }
  // The file was opened: the reader was given one.
  bool opened() const { return file_ != nullptr; }
  // No byte is left to read.
  bool AtEnd() { return position_ >= buffer_.size() && !Fill(); }
  // A read of the file failed (the reader is then at its end).
  bool failed() const { return failed_; }
  // The next line without its end; empty text at the end.
  std::string ReadLine() { return std::string(ReadLineView()); }
  // The same, valid until the next read.
  std::string_view ReadLineView();

 private:
  // Reads more bytes when the buffer is used up; false when none are left.
  bool Fill();
  // The buffer holds bytes to read, after reading more when it was used up.
  bool Filled() { return position_ < buffer_.size() || Fill(); }

  std::string path_;
  std::unique_ptr<platform::ReadOnlyFile> file_;
  std::string buffer_;
  size_t position_ = 0;
  // A line that runs over the end of a block of the buffer.
  std::string carried_;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace qex
