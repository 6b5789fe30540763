#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The archive library qex.lib: its binary interface (the DLL exports, their records and
// callbacks) and the seam the setup engine calls it through.

#ifdef _WIN32
#define QEX_ARCHIVE_CALL __stdcall
#else
#define QEX_ARCHIVE_CALL
#endif

namespace platform {

// The file name of the archive library a setup carries beside itself and in its support folder.
inline constexpr char kArchiveLibraryName[] = "qex.lib";

// One entry as the list call returns it: 48 bytes.
struct ArchiveEntryRecord {
  const char* name;  // zero-terminated ANSI name, folders separated by '\'
  alignas(8) int64_t size;
  int64_t packed_size;         // the packed bytes of a folder count for its first entry
  uint32_t crc;                // 0 when the archive has none
  uint32_t flags;              // kArchiveEntryFolder
  uint64_t modification_time;  // FILETIME (UTC); 0 when the archive has none
  uint32_t attributes;         // Windows file attributes
  uint32_t reserved;
};
static_assert(sizeof(ArchiveEntryRecord) == 48);
static_assert(offsetof(ArchiveEntryRecord, size) == 8);
static_assert(offsetof(ArchiveEntryRecord, packed_size) == 16);
static_assert(offsetof(ArchiveEntryRecord, modification_time) == 32);
static_assert(offsetof(ArchiveEntryRecord, attributes) == 40);

inline constexpr uint32_t kArchiveEntryFolder = 1;

// The names of the entries to extract: pointers to zero-terminated ANSI names, then the count.
struct ArchiveTargetFiles {
  char** names;
  int32_t count;
};

// Error codes of GetLastArchiveError.
enum ArchiveErrorCode : int32_t {
  kArchiveErrorNone = 0,
  kArchiveNotFound = 1001,
  kArchiveIllegalPath = 1002,  // an entry outside the target folder, or not in the archive
  kArchiveCannotOpen = 1003,   // not a 7z archive, unsupported method, wrong password
  kArchiveDataError = 1004,
  kArchiveCrcError = 1005,
  kArchiveCancelled = 1006,
  kArchiveWriteError = 1007,
  kArchiveReadError = 1008,
  kArchiveOutOfMemory = 1009,
  kArchiveInvalidArgument = 1010,
  kArchiveLibraryMissing = 1011,  // qex.lib could not be loaded (reported by the seam)
};

// The password callback's buffer: at most this many bytes, the terminating zero included.
inline constexpr size_t kArchivePasswordBufferSize = 256;

// Answers of the query callback, asked when a file exists where an entry goes (mode 1).
enum ArchiveQueryAnswer : int32_t {
  kArchiveReplace = 1,
  kArchiveSkip = 2,
  kArchiveCancel = 3,
  kArchiveReplaceAll = 4,
};

// Events of the notify callback.
inline constexpr uint32_t kArchiveNotifyExtracted = 1;

// Extraction modes.
inline constexpr int32_t kArchiveModeReplaceSilently = 0;
inline constexpr int32_t kArchiveModeAsk = 1;

// The exported functions' callbacks.
using ArchivePasswordProc = int32_t(QEX_ARCHIVE_CALL*)(char* buffer);
using ArchiveProgressProc = int32_t(QEX_ARCHIVE_CALL*)(const char* name, int64_t done,
                                                       int64_t total);
using ArchiveNotifyProc = int32_t(QEX_ARCHIVE_CALL*)(uint32_t event, const char* name);
using ArchiveQueryProc = int32_t(QEX_ARCHIVE_CALL*)(const char* target_path, int64_t existing_size,
                                                    uint64_t existing_time,
                                                    uint32_t existing_attributes,
                                                    const char* entry_name, int64_t entry_size,
                                                    uint64_t entry_time, uint32_t entry_attributes,
                                                    uint32_t entry_index, uint32_t entry_count);

// The exported functions.
using OpenListArchiveProc = uintptr_t(QEX_ARCHIVE_CALL*)(const char* archive, int32_t reserved1,
                                                         ArchivePasswordProc password_callback,
                                                         int32_t reserved2, int32_t reserved3,
                                                         int32_t reserved4, const char* password,
                                                         const ArchiveEntryRecord** entries,
                                                         int32_t* count);
using ExtractArchiveProc = int32_t(QEX_ARCHIVE_CALL*)(
    const char* archive, int32_t reserved, const char* target_folder,
    const ArchiveTargetFiles* files, int32_t mode, const char* password,
    ArchivePasswordProc password_callback, ArchiveProgressProc progress_callback,
    ArchiveNotifyProc notify_callback, ArchiveQueryProc query_callback);
using CloseListArchiveProc = int32_t(QEX_ARCHIVE_CALL*)(uintptr_t handle);
using GetLastArchiveErrorProc = int32_t(QEX_ARCHIVE_CALL*)();

// The query callback's arguments.
struct ArchiveQuery {
  const char* target_path;
  int64_t existing_size;
  uint64_t existing_time;
  uint32_t existing_attributes;
  const char* entry_name;
  int64_t entry_size;
  uint64_t entry_time;
  uint32_t entry_attributes;
  uint32_t entry_index;
  uint32_t entry_count;
};

// The callbacks as the seam takes them; an empty function is an absent callback.
// Password: copies a password of at most `size` - 1 bytes and a zero into the buffer and
// returns 1, or returns 0.
using ArchivePasswordCallback = std::function<int32_t(char* buffer, size_t size)>;
// Progress: bytes of the selected entries done and in total; 0 stops the extraction.
using ArchiveProgressCallback =
    std::function<int32_t(const char* name, int64_t done, int64_t total)>;
using ArchiveNotifyCallback = std::function<int32_t(uint32_t event, const char* name)>;
using ArchiveQueryCallback = std::function<int32_t(const ArchiveQuery& query)>;

struct ArchiveCallbacks {
  ArchivePasswordCallback password;
  ArchiveProgressCallback progress;
  ArchiveNotifyCallback notify;
  ArchiveQueryCallback query;
};

// The archive library. The product loads qex.lib; native tests run the same reader in process.
class ArchiveLibrary {
 public:
  virtual ~ArchiveLibrary() = default;

  // Non-zero handle on success; the entries stay valid until CloseListArchive.
  virtual uintptr_t OpenListArchive(const std::string& archive, const std::string& password,
                                    const ArchiveCallbacks& callbacks,
                                    const ArchiveEntryRecord** entries, int32_t* count) = 0;
  virtual bool ExtractArchive(const std::string& archive, const std::string& target_folder,
                              const ArchiveTargetFiles* files, int32_t mode,
                              const std::string& password, const ArchiveCallbacks& callbacks) = 0;
  virtual bool CloseListArchive(uintptr_t handle) = 0;
  virtual int32_t GetLastArchiveError() = 0;
};

}  // namespace platform
