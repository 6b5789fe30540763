#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace qex {

// Copies the bytes appended after the PE image of `source` into a new `target` file, replacing
// it. The image size is GetStubSize of the source's own headers (as mapped for the loaded module)
// unless `image_size` is not 0. Returns false without writing when nothing is appended: the file
// is not longer than its image, or is no PE image. Raises EInOutError when the source cannot be
// read or the target cannot be written.
bool CopyOverlayToFile(platform::FileSystem& fs, const std::string& source,
                       const std::string& target, uint32_t image_size);

// The bytes appended after the PE image of `path`, the image size found as CopyOverlayToFile
// finds it: empty when nothing is appended, nullopt when the file cannot be opened or read. Only
// the headers and the appended bytes are read, not the image between them.
std::optional<std::string> ReadOverlay(platform::FileSystem& fs, const std::string& path,
                                       uint32_t image_size);

}  // namespace qex
