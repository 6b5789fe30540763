/*
 * Lists, extracts and closes archives for an ArchiveHost, reporting failure by a return value plus
 * a stored error code. Listing and extraction each open the archive afresh and do their work
 * inside Guarded, which turns exceptions into codes; the code is then saved for
 * GetLastArchiveError. A listing stays in a map under its handle until it is closed, while an
 * extraction keeps nothing but the error code. The mutex covers that map and the code, not the
 * archive work itself.
 */
#include "setup/archive/archive_library_core.h"

#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "setup/archive/entry_path.h"
#include "setup/archive/extractor.h"
#include "setup/archive/sevenzip_archive.h"
#include "setup/text/text.h"

namespace qex::archive {

using platform::ArchiveCallbacks;
using platform::ArchiveEntryRecord;

// Storage behind one handle. Each record points into the string at the same position in names, so
// neither vector may change once a listing is handed out.
struct ArchiveLibraryCore::EntryList {
  std::vector<std::string> names;
  std::vector<ArchiveEntryRecord> records;
};

namespace {

// A wrong password and an unsupported archive share one code, so the caller cannot tell them
// apart. The return after the switch answers for a value outside the listed faults.
int32_t ErrorCode(ArchiveFault fault) {
  switch (fault) {
    case ArchiveFault::kUnsupported:
    case ArchiveFault::kWrongPassword:
      return platform::kArchiveCannotOpen;
    case ArchiveFault::kDataError:
      return platform::kArchiveDataError;
    case ArchiveFault::kCrcError:
      return platform::kArchiveCrcError;
    case ArchiveFault::kCancelled:
      return platform::kArchiveCancelled;
    case ArchiveFault::kReadError:
      return platform::kArchiveReadError;
    case ArchiveFault::kWriteError:
      return platform::kArchiveWriteError;
    case ArchiveFault::kUnsafePath:
      return platform::kArchiveIllegalPath;
  }
  return platform::kArchiveDataError;
}

// Raised for failures that have a code but no archive fault.
struct CallFailure {
  // Guarded returns this unchanged, without going through ErrorCode.
  int32_t code;
};

// The given password, else the callback's (copied with a bound), else none.
PasswordSource MakePasswordSource(ArchiveHost& host, const std::string& password,
                                  const ArchiveCallbacks& callbacks) {
  // The host is captured by reference and must outlive the returned source; the password and
  // callback are copied, so the caller's objects need not.
  return [&host, password, callback = callbacks.password]() -> std::u16string {
    if (!password.empty()) return host.FromAnsi(password);
    if (callback) {
      std::vector<char> buffer(platform::kArchivePasswordBufferSize, '\0');
      const int32_t given = callback(buffer.data(), buffer.size());
      // A callback that fills the whole buffer would leave it unterminated; giving up the last
      // byte bounds the read by FromAnsi.
      buffer.back() = '\0';
      // Zero means no answer and falls through to the throw. A nonzero answer with an untouched
      // buffer yields an empty password.
      if (given != 0) return host.FromAnsi(buffer.data());
    }
    throw ArchiveError(ArchiveFault::kWrongPassword, "the archive needs a password");
  };
}

std::unique_ptr<SevenZipArchive> OpenArchive(ArchiveHost& host, const std::string& path,
                                             const std::string& password,
                                             const ArchiveCallbacks& callbacks) {
  std::unique_ptr<ArchiveSource> source = host.OpenArchive(path);
  if (!source) throw CallFailure{platform::kArchiveNotFound};
  return std::make_unique<SevenZipArchive>(std::move(source),
                                           MakePasswordSource(host, password, callbacks));
}

// Runs a library call, turning every failure into an error code.
template <typename Call>
int32_t Guarded(Call&& call) {
  // The order of the handlers matters: bad_alloc and length_error derive from std::exception, so
  // the general handler placed first would report them as data errors.
  try {
    call();
    return platform::kArchiveErrorNone;
  } catch (const ArchiveError& error) {
    return ErrorCode(error.fault());
  } catch (const CallFailure& failure) {
    return failure.code;
  } catch (const std::bad_alloc&) {
    return platform::kArchiveOutOfMemory;
  } catch (const std::length_error&) {
    // Standard containers throw length_error when asked to grow past their maximum size, so it
    // counts as a failed allocation.
    return platform::kArchiveOutOfMemory;
  } catch (const std::exception&) {
    return platform::kArchiveDataError;
  }
}

// The key a requested name is matched by: ASCII case folded, either separator.
std::string MatchKey(std::string_view name) {
  std::string key;
  // For example, "SUB/nested/Deep.txt" becomes "SUB\NESTED\DEEP.TXT", the same key as for
  // "sub\nested\deep.txt".
  for (char c : name) key.push_back(c == '/' ? '\\' : qex::AsciiUpper(c));
  return key;
}

// Flags the entries the caller named; every name must match at least one entry.
std::vector<bool> SelectEntries(const std::vector<std::string>& names,
                                const platform::ArchiveTargetFiles* files) {
  // No list, or a count of zero or less, selects the whole archive rather than nothing.
  const bool all = files == nullptr || files->count <= 0;
  std::vector<bool> selected(names.size(), all);
  if (all) return selected;
  if (files->names == nullptr) throw CallFailure{platform::kArchiveInvalidArgument};
  // A multimap, because names that differ only in ASCII case, such as "a.txt" and "A.TXT", share a
  // key; a request for one selects both.
  std::unordered_multimap<std::string, size_t> index;
  for (size_t i = 0; i < names.size(); ++i) index.emplace(MatchKey(names[i]), i);
  for (int32_t k = 0; k < files->count; ++k) {
    if (files->names[k] == nullptr) continue;
    const auto [first, last] = index.equal_range(MatchKey(files->names[k]));
    // One unmatched name fails the whole call. ExtractArchive selects before it opens the target,
    // so nothing has been written by then.
    if (first == last) throw CallFailure{platform::kArchiveIllegalPath};
    for (auto it = first; it != last; ++it) selected[it->second] = true;
  }
  return selected;
}

// Turns the extraction's questions and reports into the caller's callbacks.
class CallbackObserver : public ExtractObserver {
 public:
  // All arguments but the mode are kept as references and must outlive the observer. The names
  // must run parallel to the files, one for each.
  CallbackObserver(const ArchiveCallbacks& callbacks, int32_t mode,
                   const std::string& target_folder, const std::vector<FileEntry>& files,
                   const std::vector<std::string>& names)
      : callbacks_(callbacks),
        mode_(mode),
        target_folder_(target_folder),
        files_(files),
        names_(names) {}

  bool Progress(const FileEntry& entry, uint64_t done, uint64_t total) override {
    if (!callbacks_.progress) return true;
    return callbacks_.progress(Name(entry), static_cast<int64_t>(done),
                               static_cast<int64_t>(total)) != 0;
  }

  Overwrite OnExisting(const FileEntry& entry, const ExistingFile& existing) override {
    if (mode_ == platform::kArchiveModeReplaceSilently || replace_all_ || !callbacks_.query) {
      return Overwrite::kReplace;
    }
    // "C:\out" and "a.txt" give "C:\out\a.txt"; a folder that already ends in a backslash gets no
    // second one.
    std::string target_path = target_folder_;
    if (!target_path.empty() && target_path.back() != '\\') target_path += '\\';
    target_path += Name(entry);
    // The path pointer refers to a local string, so it is valid only while the callback runs.
    const platform::ArchiveQuery query{
        .target_path = target_path.c_str(),
        .existing_size = static_cast<int64_t>(existing.size),
        .existing_time = existing.modification_time,
        .existing_attributes = existing.attributes,
        .entry_name = Name(entry),
        .entry_size = static_cast<int64_t>(entry.size),
        .entry_time = entry.modification_time.value_or(0),
        .entry_attributes = entry.attributes.value_or(0),
        .entry_index = static_cast<uint32_t>(Index(entry)),
        .entry_count = static_cast<uint32_t>(files_.size()),
    };
    switch (callbacks_.query(query)) {
      case platform::kArchiveReplace:
        return Overwrite::kReplace;
      case platform::kArchiveReplaceAll:
        // Remembered in the observer, which lives for one ExtractArchive call; the next extraction
        // asks again.
        replace_all_ = true;
        return Overwrite::kReplace;
      case platform::kArchiveSkip:
        return Overwrite::kSkip;
      default:
        // Any answer not listed above cancels, so an unknown value cannot overwrite a file.
        return Overwrite::kCancel;
    }
  }

  void Extracted(const FileEntry& entry) override {
    if (callbacks_.notify) callbacks_.notify(platform::kArchiveNotifyExtracted, Name(entry));
  }

 private:
  // The entry must be an element of files_ itself: the index comes from its address, and a copy
  // would give a meaningless one.
  size_t Index(const FileEntry& entry) const { return static_cast<size_t>(&entry - files_.data()); }
  const char* Name(const FileEntry& entry) const { return names_[Index(entry)].c_str(); }

  const ArchiveCallbacks& callbacks_;
  int32_t mode_;
  const std::string& target_folder_;
  const std::vector<FileEntry>& files_;
  const std::vector<std::string>& names_;
  bool replace_all_ = false;
};

}  // namespace

ArchiveLibraryCore::ArchiveLibraryCore(ArchiveHost& host) : host_(host) {}

// Defined here because destroying the map needs the complete EntryList, which the header only
// declares.
ArchiveLibraryCore::~ArchiveLibraryCore() = default;

void ArchiveLibraryCore::SetLastError(int32_t code) {
  std::lock_guard<std::mutex> guard(lock_);
  last_error_ = code;
}

int32_t ArchiveLibraryCore::GetLastArchiveError() {
  std::lock_guard<std::mutex> guard(lock_);
  return last_error_;
}

uintptr_t ArchiveLibraryCore::OpenListArchive(const std::string& archive,
                                              const std::string& password,
                                              const ArchiveCallbacks& callbacks,
                                              const ArchiveEntryRecord** entries, int32_t* count) {
  uintptr_t handle = 0;
  const int32_t code = Guarded([&] {
    if (entries == nullptr || count == nullptr)
      throw CallFailure{platform::kArchiveInvalidArgument};
    const std::unique_ptr<SevenZipArchive> reader =
        OpenArchive(host_, archive, password, callbacks);
    auto list = std::make_unique<EntryList>();
    std::vector<bool> folder_counted(reader->streams().folders.size(), false);
    for (const FileEntry& file : reader->files()) {
      // Skipped entries get no record, so a record's position can differ from the file's index in
      // the archive.
      if (file.is_anti) continue;
      list->names.push_back(host_.ToAnsi(DisplayName(file.name)));
      ArchiveEntryRecord record{};
      record.size = static_cast<int64_t>(file.size);
      // Packed size is known per folder, not per file, so the folder's first listed file carries
      // all of it. Three files in a folder packed to 100 bytes show 100, 0 and 0, and the sum
      // stays right.
      if (file.has_stream && !folder_counted[file.folder]) {
        folder_counted[file.folder] = true;
        record.packed_size = static_cast<int64_t>(reader->FolderPackedSize(file.folder));
      }
      record.crc = file.crc.value_or(0);
      record.flags = file.is_directory ? platform::kArchiveEntryFolder : 0;
      record.modification_time = file.modification_time.value_or(0);
      record.attributes = file.attributes.value_or(0);
      list->records.push_back(record);
    }
    // Set only after both vectors are complete: growing names may move its strings, which can
    // invalidate earlier c_str() pointers.
    for (size_t i = 0; i < list->records.size(); ++i)
      list->records[i].name = list->names[i].c_str();
    *entries = list->records.data();
    *count = static_cast<int32_t>(list->records.size());
    // The list's heap address serves as the handle, unique while the list is open. Moving the
    // unique_ptr into the map leaves the list in place, so the pointers given out stay valid.
    handle = reinterpret_cast<uintptr_t>(list.get());
    std::lock_guard<std::mutex> guard(lock_);
    lists_[handle] = std::move(list);
  });
  SetLastError(code);
  // The code decides, not the handle, which is already set if inserting into the map throws.
  return code == platform::kArchiveErrorNone ? handle : 0;
}

bool ArchiveLibraryCore::ExtractArchive(const std::string& archive,
                                        const std::string& target_folder,
                                        const platform::ArchiveTargetFiles* files, int32_t mode,
                                        const std::string& password,
                                        const ArchiveCallbacks& callbacks) {
  const int32_t code = Guarded([&] {
    // An empty target would put the entries at the root of the current drive.
    if (target_folder.empty()) throw CallFailure{platform::kArchiveInvalidArgument};
    const std::unique_ptr<SevenZipArchive> reader =
        OpenArchive(host_, archive, password, callbacks);
    const std::vector<FileEntry>& entries = reader->files();
    std::vector<std::string> names;
    // Every entry gets a name here, even those a listing skips, so that names, selection and
    // entries share one index.
    for (const FileEntry& file : entries) names.push_back(host_.ToAnsi(DisplayName(file.name)));
    const std::vector<bool> selected = SelectEntries(names, files);
    const std::unique_ptr<ExtractTarget> target = host_.OpenTarget(target_folder);
    CallbackObserver observer(callbacks, mode, target_folder, entries, names);
    ExtractEntries(*reader, selected, *target, observer);
  });
  SetLastError(code);
  return code == platform::kArchiveErrorNone;
}

bool ArchiveLibraryCore::CloseListArchive(uintptr_t handle) {
  std::lock_guard<std::mutex> guard(lock_);
  // Erasing frees the records and names the caller was given. A handle that is unknown or already
  // closed erases nothing and is refused.
  if (lists_.erase(handle) == 0) {
    // Written directly because lock_ is already held; SetLastError would lock the same
    // non-recursive mutex again.
    last_error_ = platform::kArchiveInvalidArgument;
    return false;
  }
  last_error_ = platform::kArchiveErrorNone;
  return true;
}

}  // namespace qex::archive
