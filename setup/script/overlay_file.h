#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace qex {

// The bytes appended after the PE image of a file, read block by block: a long script is copied
// through one block of memory, not held whole. The image size is GetStubSize of the file's own
// headers (as mapped for the loaded module) unless a size other than 0 is given; a file that is
// no PE image has nothing appended. Only the headers and the appended bytes are read, not the
// image between them.
class OverlayStream {
 public:
  // nullopt when the file cannot be opened or read.
  static std::optional<OverlayStream> Open(platform::FileSystem& fs, const std::string& path,
                                           uint32_t image_size);

  // The next block of appended bytes; empty text after the last one; nullopt when a read fails.
  std::optional<std::string> Next();

 private:
  OverlayStream(std::unique_ptr<platform::ReadOnlyFile> file, std::string first)
      : file_(std::move(file)), first_(std::move(first)) {}

  // nullptr once the file has been read to its end.
  std::unique_ptr<platform::ReadOnlyFile> file_;
  // Appended bytes read while the headers were read.
  std::string first_;
};

// Copies the bytes appended after the PE image of `source` into the file `target`, replacing
// it. Returns false without writing when nothing is appended: the file is not longer than its
// image, or is no PE image. Raises EInOutError when the source cannot be read or the target
// cannot be written.
bool CopyOverlayToFile(platform::FileSystem& fs, const std::string& source,
                       const std::string& target, uint32_t image_size);

// Writes the rest of `overlay`, after its block `first`, into the file `target`, replacing it.
// Raises EInOutError as CopyOverlayToFile.
void WriteOverlay(platform::FileSystem& fs, OverlayStream& overlay, const std::string& first,
                  const std::string& source, const std::string& target);

}  // namespace qex
