/*
 * Declares the archive calls as an object that holds open listings and the code of the latest
 * call. Both are shared by all threads that use the object, so another thread's call can replace
 * the code before it is read.
 */
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/archive_library.h"
#include "setup/archive/archive_host.h"

namespace qex::archive {

// The archive library's calls over a host: the DLL exports them with the Windows host, native
// tests call them in process.
class ArchiveLibraryCore : public platform::ArchiveLibrary {
 public:
  explicit ArchiveLibraryCore(ArchiveHost& host);
  ~ArchiveLibraryCore() override;

  uintptr_t OpenListArchive(const std::string& archive, const std::string& password,
                            const platform::ArchiveCallbacks& callbacks,
                            const platform::ArchiveEntryRecord** entries, int32_t* count) override;
  bool ExtractArchive(const std::string& archive, const std::string& target_folder,
                      const platform::ArchiveTargetFiles* files, int32_t mode,
                      const std::string& password,
                      const platform::ArchiveCallbacks& callbacks) override;
  bool CloseListArchive(uintptr_t handle) override;
  int32_t GetLastArchiveError() override;

 private:
  // Defined in the source file, which is why the destructor is too.
  struct EntryList;

  void SetLastError(int32_t code);

  // Not owned; must outlive this object.
  ArchiveHost& host_;
  // Guards last_error_ and lists_.
  std::mutex lock_;
  int32_t last_error_ = platform::kArchiveErrorNone;
  std::map<uintptr_t, std::unique_ptr<EntryList>> lists_;
};

}  // namespace qex::archive
