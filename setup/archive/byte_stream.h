#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qex::archive {

// Why reading an archive failed. The archive library maps these to its error codes.
enum class ArchiveFault {
  kUnsupported,    // a method, feature or version the reader does not know
  kDataError,      // the packed data is malformed or truncated
  kCrcError,       // data or header checksum mismatch
  kWrongPassword,  // decryption gave data that cannot be right
  kCancelled,      // a callback asked to stop
  kReadError,      // the archive file could not be read
  kWriteError,     // a target file could not be written
  kUnsafePath,     // an entry would land outside the target folder
};

class ArchiveError : public std::runtime_error {
 public:
  ArchiveError(ArchiveFault fault, const std::string& what)
      : std::runtime_error(what), fault_(fault) {}
  ArchiveFault fault() const { return fault_; }

 private:
  ArchiveFault fault_;
};

// A source of bytes that a consumer pulls from. Decoders are sources that pull from their inputs,
// so a folder's coder graph is a chain of sources and memory stays bounded by the decoders' own
// windows.
class InStream {
 public:
  virtual ~InStream() = default;
  // Fills up to `size` bytes and returns how many; 0 only at the end of the stream. Malformed
  // input raises ArchiveError.
  virtual size_t Read(uint8_t* buffer, size_t size) = 0;
};

}  // namespace qex::archive
