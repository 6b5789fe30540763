#pragma once

#include <string>
#include <vector>

#include "platform/archive_library.h"

namespace platform {

// The archive library in memory: it reads no archive (every archive is missing) and records
// what the last extraction was asked. A test that reads real archives hands the run the real
// reader instead (setup/archive/testing/in_process_archive_library.h).
class FakeArchiveLibrary : public ArchiveLibrary {
 public:
  uintptr_t OpenListArchive(const std::string&, const std::string&, const ArchiveCallbacks&,
                            const ArchiveEntryRecord** entries, int32_t* count) override {
    if (entries != nullptr) *entries = nullptr;
    if (count != nullptr) *count = 0;
    last_error = kArchiveNotFound;
    return 0;
  }
  bool ExtractArchive(const std::string&, const std::string&, const ArchiveTargetFiles* files,
                      int32_t mode, const std::string&, const ArchiveCallbacks&) override {
    ++extract_calls;
    last_mode = mode;
    last_files.clear();
    for (int32_t i = 0; files != nullptr && i < files->count; ++i) {
      last_files.emplace_back(files->names[i]);
    }
    last_error = kArchiveNotFound;
    return false;
  }
  bool CloseListArchive(uintptr_t) override { return false; }
  int32_t GetLastArchiveError() override { return last_error; }

  int extract_calls = 0;
  int32_t last_mode = -1;
  std::vector<std::string> last_files;
  int32_t last_error = kArchiveErrorNone;
};

}  // namespace platform
