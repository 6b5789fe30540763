#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace qex {

// Writes `bytes` as the whole new content of `file`: first into a new file in the same folder
// (`<file>.~<n>`), which is then renamed over the old one, so that the file holds either its old
// or all of its new bytes. The reason when it fails; the file is then as it was.
std::optional<std::string> ReplaceFileContents(platform::FileSystem& files, const std::string& file,
                                               std::string_view bytes);

}  // namespace qex
