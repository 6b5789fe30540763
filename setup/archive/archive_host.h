#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "setup/archive/archive_source.h"
#include "setup/archive/extract_target.h"

namespace qex::archive {

// What the archive library needs from the system it runs on: files and the ANSI code page.
class ArchiveHost {
 public:
  virtual ~ArchiveHost() = default;
  // nullptr when the file does not exist or cannot be opened.
  virtual std::unique_ptr<ArchiveSource> OpenArchive(const std::string& path) = 0;
  // The folder entries are extracted into; created with its parents when first written to.
  virtual std::unique_ptr<ExtractTarget> OpenTarget(const std::string& folder) = 0;
  virtual std::string ToAnsi(std::u16string_view text) = 0;
  virtual std::u16string FromAnsi(std::string_view text) = 0;
};

}  // namespace qex::archive
