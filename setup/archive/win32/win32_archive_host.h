#pragma once

#include "setup/archive/archive_host.h"

namespace qex::archive {

// The archive library's host on Windows: ANSI archive and folder names as the callers pass them,
// entries created through the wide file calls so that every name of the archive survives.
class Win32ArchiveHost : public ArchiveHost {
 public:
  std::unique_ptr<ArchiveSource> OpenArchive(const std::string& path) override;
  std::unique_ptr<ExtractTarget> OpenTarget(const std::string& folder) override;
  std::string ToAnsi(std::u16string_view text) override;
  std::u16string FromAnsi(std::string_view text) override;
};

}  // namespace qex::archive
