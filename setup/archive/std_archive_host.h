#pragma once

#include "setup/archive/archive_host.h"

namespace qex::archive {

// The archive library's host through the standard library alone, with
// UTF-8 in place of the ANSI code page: native tests, the in-process fake and tools.
class StdArchiveHost : public ArchiveHost {
 public:
  std::unique_ptr<ArchiveSource> OpenArchive(const std::string& path) override;
  std::unique_ptr<ExtractTarget> OpenTarget(const std::string& folder) override;
  std::string ToAnsi(std::u16string_view text) override;
  std::u16string FromAnsi(std::string_view text) override;
};

}  // namespace qex::archive
