#pragma once

#include <string>
#include <vector>

#include "platform/archive_library.h"
#include "setup/archive/archive_library_core.h"
#include "setup/archive/std_archive_host.h"

namespace qex::archive {

// The archive library for tests that read real archives: the real reader, run in process over
// the standard library's files, handed to the run in place of the fake platform's. Records what
// the last extraction was asked.
class InProcessArchiveLibrary : public platform::ArchiveLibrary {
 public:
  uintptr_t OpenListArchive(const std::string& archive, const std::string& password,
                            const platform::ArchiveCallbacks& callbacks,
                            const platform::ArchiveEntryRecord** entries, int32_t* count) override {
    return core_.OpenListArchive(archive, password, callbacks, entries, count);
  }
  bool ExtractArchive(const std::string& archive, const std::string& target_folder,
                      const platform::ArchiveTargetFiles* files, int32_t mode,
                      const std::string& password,
                      const platform::ArchiveCallbacks& callbacks) override {
    ++extract_calls;
    last_mode = mode;
    last_files.clear();
    for (int32_t i = 0; files != nullptr && i < files->count; ++i) {
      last_files.emplace_back(files->names[i]);
    }
    return core_.ExtractArchive(archive, target_folder, files, mode, password, callbacks);
  }
  bool CloseListArchive(uintptr_t handle) override { return core_.CloseListArchive(handle); }
  int32_t GetLastArchiveError() override { return core_.GetLastArchiveError(); }

  int extract_calls = 0;
  int32_t last_mode = -1;
  std::vector<std::string> last_files;

 private:
  StdArchiveHost host_;
  ArchiveLibraryCore core_{host_};
};

}  // namespace qex::archive
