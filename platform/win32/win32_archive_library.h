#pragma once

#include <mutex>
#include <string>

#include "platform/archive_library.h"

namespace platform {

// The archive library loaded from its path (the program's own qex.lib beside it) on first use;
// the libraries it needs come from the system folder.
// The caller's callbacks reach the library through thunks bound to the calling thread for the
// length of one call.
class Win32ArchiveLibrary : public ArchiveLibrary {
 public:
  Win32ArchiveLibrary();
  explicit Win32ArchiveLibrary(std::string library_path);
  ~Win32ArchiveLibrary() override;
  Win32ArchiveLibrary(const Win32ArchiveLibrary&) = delete;
  Win32ArchiveLibrary& operator=(const Win32ArchiveLibrary&) = delete;

  uintptr_t OpenListArchive(const std::string& archive, const std::string& password,
                            const ArchiveCallbacks& callbacks, const ArchiveEntryRecord** entries,
                            int32_t* count) override;
  bool ExtractArchive(const std::string& archive, const std::string& target_folder,
                      const ArchiveTargetFiles* files, int32_t mode, const std::string& password,
                      const ArchiveCallbacks& callbacks) override;
  bool CloseListArchive(uintptr_t handle) override;
  int32_t GetLastArchiveError() override;

 private:
  bool Load();

  std::string library_path_;
  std::mutex lock_;
  void* module_ = nullptr;
  OpenListArchiveProc open_list_ = nullptr;
  ExtractArchiveProc extract_ = nullptr;
  CloseListArchiveProc close_list_ = nullptr;
  GetLastArchiveErrorProc last_error_ = nullptr;
};

}  // namespace platform
