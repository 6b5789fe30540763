/*
 * Lists and extracts archives through the archive library seam. ListArchiveFiles copies the
 * requested columns out of the library's records while its list handle is open;
 * ExtractArchiveFiles uses it to collect the names when the caller gives none. Where the caller
 * passes no callback, defaults step in, and two of them work on state in context.Archive: the
 * stored password and the answer flag. Both functions return false with error_text set when the
 * library reports a failure or a standard exception is caught.
 */
#include "setup/integration/archive/seven_zip_wrap.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "setup/text/date_time_text.h"

namespace qex {

namespace {

using platform::ArchiveCallbacks;

// A local file time as the DOS date and time keeps it: seconds rounded down to even, years
// 1980 to 2107. Times outside that range are held at its ends.
platform::LocalTime DosDateTime(uint64_t local_file_time) {
  platform::LocalTime time = FileTimeToLocalTime(local_file_time);
  // Integer division drops the odd second: 37 becomes 36 and 59 becomes 58, which is also why the
  // upper limit ends at 58.
  time.second = time.second / 2 * 2;
  time.millisecond = 0;
  if (time.year < 1980) return platform::LocalTime{1980, 1, 1, 0, 0, 0, 0};
  if (time.year > 2107) return platform::LocalTime{2107, 12, 31, 23, 59, 58, 0};
  return time;
}

// Hands the stored password over once, copied with the buffer's bound, then forgets it.
platform::ArchivePasswordCallback DefaultPasswordCallback(RunContext& context) {
  // The lambda holds a reference to the context, which must therefore outlive the library call
  // that uses it.
  return [&context](char* buffer, size_t size) -> int32_t {
    // The size check also protects size - 1 below, which would wrap around to a huge number for an
    // empty buffer. A second request finds the password cleared and gets 0 as well.
    if (context.Archive.ArchiveStoredPassword.empty() || size == 0) return 0;
    // One byte is kept for the terminating zero: with a buffer of 8, a password of ten characters
    // is cut to seven.
    const size_t length = std::min(context.Archive.ArchiveStoredPassword.size(), size - 1);
    std::memcpy(buffer, context.Archive.ArchiveStoredPassword.data(), length);
    buffer[length] = '\0';
    context.Archive.ArchiveStoredPassword.clear();
    return 1;
  };
}

// The names handed to the library: each copied into its own zero-terminated buffer.
class TargetFiles {
 public:
  explicit TargetFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      buffers_.emplace_back(name.begin(), name.end());
      buffers_.back().push_back('\0');
    }
    // The record stores the address of the pointer array, so it is filled in only after the last
    // push_back; a growing vector would move the array.
    for (std::vector<char>& buffer : buffers_) pointers_.push_back(buffer.data());
    record_.names = pointers_.data();
    record_.count = static_cast<int32_t>(pointers_.size());
  }
  const platform::ArchiveTargetFiles* record() const { return &record_; }

 private:
  std::vector<std::vector<char>> buffers_;
  std::vector<char*> pointers_;
  platform::ArchiveTargetFiles record_{};
};

// A list handle of the archive library, closed however the listing ends.
class ListHandle {
 public:
  ListHandle(platform::ArchiveLibrary& library, uintptr_t handle)
      : library_(library), handle_(handle) {}
  // A copy would close the same handle twice.
  ListHandle(const ListHandle&) = delete;
  ListHandle& operator=(const ListHandle&) = delete;
  ~ListHandle() {
    // A handle of 0 stands for a failed open and is not passed to the library.
    if (handle_ != 0) library_.CloseListArchive(handle_);
  }
  bool open() const { return handle_ != 0; }

 private:
  platform::ArchiveLibrary& library_;
  uintptr_t handle_;
};

}  // namespace

std::string ArchiveOpenErrorText(int32_t code) {
  switch (code) {
    case platform::kArchiveNotFound:
      return kArchiveNotFoundText;
    case platform::kArchiveIllegalPath:
      return kArchiveIllegalPathText;
    case platform::kArchiveCannotOpen:
      return kArchiveCannotOpenText;
    default:
      return kArchiveGeneralFailureText;
  }
}

// Fills the lists in step, so index i describes the same entry in each list that was asked for; a
// null list is skipped. The lists are cleared first, and an exception in the middle of the loop
// leaves the entries gathered up to then.
bool ListArchiveFiles(RunContext& context, const std::string& archive_name,
                      const std::string& password, std::string& error_text,
                      std::vector<std::string>* names, std::vector<std::string>* numbers,
                      std::vector<std::string>* sizes, std::vector<std::string>* packed_sizes,
                      std::vector<std::string>* dates,
                      const platform::ArchivePasswordCallback& password_callback) {
  try {
    error_text.clear();
    for (std::vector<std::string>* list : {names, numbers, sizes, packed_sizes, dates}) {
      if (list != nullptr) list->clear();
    }
    ArchiveCallbacks callbacks;
    if (password_callback) {
      callbacks.password = password_callback;
    } else {
      // The default callback reads the password from the context, so it has to be stored there
      // before the archive is opened.
      context.Archive.ArchiveStoredPassword = password;
      callbacks.password = DefaultPasswordCallback(context);
    }
    platform::ArchiveLibrary& library = *context.seams.archive_library;
    const platform::ArchiveEntryRecord* entries = nullptr;
    int32_t count = 0;
    // The open call also sets entries and count. The handle stays in scope until the loop is done,
    // so the records are read before the list is closed, and every way out closes it.
    const ListHandle handle(
        library, library.OpenListArchive(archive_name, password, callbacks, &entries, &count));
    if (!handle.open()) {
      error_text = ArchiveOpenErrorText(library.GetLastArchiveError());
      return false;
    }
    for (int32_t i = 0; i < count; ++i) {
      const platform::ArchiveEntryRecord& entry = entries[i];
      if (names != nullptr) names->emplace_back(entry.name);
      if (numbers != nullptr) numbers->push_back(std::to_string(entry.attributes));
      if (sizes != nullptr) sizes->push_back(std::to_string(entry.size));
      if (packed_sizes != nullptr) packed_sizes->push_back(std::to_string(entry.packed_size));
      if (dates != nullptr) {
        // Converted to local time before it is rounded and limited, because DosDateTime expects
        // local time.
        const uint64_t local = context.seams.clock->UtcToLocalFileTime(entry.modification_time);
        dates->push_back(DateTimeToText(*context.seams.locale, DosDateTime(local)));
      }
    }
    return true;
  } catch (const std::exception& error) {
    error_text = error.what();
    return false;
  }
}

// A null or empty file list means the whole archive, which costs an extra listing before the
// extraction. When that listing fails, its error text is kept and nothing is extracted.
bool ExtractArchiveFiles(RunContext& context, const std::string& archive_name,
                         const std::string& password, const std::string& target_folder, bool flag1,
                         bool answer_flag, std::string& error_text,
                         const std::vector<std::string>* files,
                         const platform::ArchiveProgressCallback& progress_callback,
                         const platform::ArchiveQueryCallback& query_callback,
                         const platform::ArchiveNotifyCallback& notify_callback,
                         const platform::ArchivePasswordCallback& password_callback) {
  try {
    error_text.clear();
    // Declared outside the block because files points to it until the targets are built.
    std::vector<std::string> every_entry;
    if (files == nullptr || files->empty()) {
      if (!ListArchiveFiles(context, archive_name, password, error_text, &every_entry, nullptr,
                            nullptr, nullptr, nullptr, password_callback)) {
        return false;
      }
      files = &every_entry;
    }
    // Set before the extraction, since the default query callback reads the flag from the context
    // each time the library asks.
    context.Archive.ArchiveAnswerFlag = answer_flag;
    ArchiveCallbacks callbacks;
    callbacks.password = password_callback ? password_callback : DefaultPasswordCallback(context);
    // With the flag set the default answer is to replace all; otherwise it is to replace, for the
    // entry in question.
    callbacks.query =
        query_callback ? query_callback : [&context](const platform::ArchiveQuery&) -> int32_t {
      return context.Archive.ArchiveAnswerFlag ? platform::kArchiveReplaceAll
                                               : platform::kArchiveReplace;
    };
    callbacks.notify =
        notify_callback ? notify_callback : [](uint32_t, const char*) -> int32_t { return 1; };
    callbacks.progress = progress_callback
                             ? progress_callback
                             : [](const char*, int64_t, int64_t) -> int32_t { return 1; };
    // Owns the name buffers the library receives, so it must live until ExtractArchive returns.
    const TargetFiles targets(*files);
    const int32_t mode = flag1 ? platform::kArchiveModeReplaceSilently : platform::kArchiveModeAsk;
    platform::ArchiveLibrary& library = *context.seams.archive_library;
    if (!library.ExtractArchive(archive_name, target_folder, targets.record(), mode, password,
                                callbacks)) {
      // Unlike the listing, this gives the bare code and no text: code 5 becomes "#5".
      error_text = "#" + std::to_string(library.GetLastArchiveError());
      return false;
    }
    return true;
  } catch (const std::exception& error) {
    error_text = error.what();
    return false;
  }
}

}  // namespace qex
