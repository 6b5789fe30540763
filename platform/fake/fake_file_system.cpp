/*
 * Plays a Windows file system over a map from path to bytes and a set of folder paths, with
 * attributes, write times and locks in containers beside them. Tests script failures by putting
 * paths into sets such as `failing_paths`, which the methods consult before they change anything.
 * Most work meets in a few helpers: Attributes decides what exists, CopyBytes and MoveBytes carry
 * the transfers, and IniPath finds the file behind an INI name. The wide methods mostly narrow
 * their paths and call the narrow ones. Open files and locks are small objects that refer back to
 * the file system, so it must outlive them.
 */
#include "platform/fake/fake_file_system.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/error_codes.h"
#include "platform/fake/fake_ini_text.h"

namespace platform {
namespace {

// Folders are stored without a trailing separator, so paths pass through here before they are
// looked up in `folders`. A path of separators alone becomes empty.
std::string WithoutTrailingSeparators(std::string path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

// Windows mask rules as far as tests need them: * and ?, and "*.*" matching every name.
bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*") mask = "*";
  if (mask.empty()) return name.empty();
  if (mask[0] == '*') {
    // Tries each length the star can cover, from nothing to the whole rest, hence `<=`. For
    // "a.txt" against "*.txt" the rest "a.txt" fails to match ".txt", then ".txt" matches.
    for (size_t i = 0; i <= name.size(); ++i) {
      if (MatchesMask(name.substr(i), mask.substr(1))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  return (mask[0] == '?' || mask[0] == name[0]) && MatchesMask(name.substr(1), mask.substr(1));
}

// The folder part of a path and the rest after its last backslash.
std::pair<std::string, std::string> SplitLast(const std::string& path) {
  // "C:\a\b.txt" gives "C:\a" and "b.txt". Forward slashes do not split, and a name without a
  // backslash gets an empty folder.
  size_t cut = path.find_last_of('\\');
  if (cut == std::string::npos) return {std::string(), path};
  return {path.substr(0, cut), path.substr(cut + 1)};
}

// Latin-1 on both sides: enough for tests, which use wide names only where they say so.
std::string Narrow(const std::u16string& text) {
  std::string narrow;
  for (char16_t c : text) narrow.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  return narrow;
}

std::u16string Widen(const std::string& text) {
  std::u16string wide;
  // Going through unsigned char keeps bytes above 0x7F in 0x80 to 0xFF; a signed char would be
  // extended to 0xFFxx.
  for (char c : text) wide.push_back(static_cast<unsigned char>(c));
  return wide;
}

// Writes at the end of the file as it is at each write; a file removed meanwhile fails.
class FakeWritableFile : public WritableFile {
 public:
  FakeWritableFile(FakeFileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}

  bool Write(std::string_view bytes) override {
    auto it = fs_.files.find(path_);
    // `failing_writes` lets a file open and fail only when written to, whereas `failing_paths`
    // already stops OpenForWriting.
    if (it == fs_.files.end() || fs_.failing_writes.contains(path_)) return false;
    it->second.append(bytes);
    return true;
  }

 private:
  FakeFileSystem& fs_;
  std::string path_;
};

class FakeInstanceLock : public InstanceLock {
 public:
  FakeInstanceLock(FakeFileSystem& files, std::string path)
      : files_(files), path_(std::move(path)) {}
  // The lock lasts as long as this object: its end removes the lock file and lets LockInstance
  // take the path again.
  ~FakeInstanceLock() override {
    files_.held_locks.erase(path_);
    files_.files.erase(path_);
  }

 private:
  FakeFileSystem& files_;
  std::string path_;
};

class FakeReadOnlyFile : public ReadOnlyFile {
 public:
  FakeReadOnlyFile(FakeFileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {
    ++fs_.open_read_files;
  }
  // A copy would count down `open_read_files` without having counted it up, so copying is ruled
  // out.
  FakeReadOnlyFile(const FakeReadOnlyFile&) = delete;
  FakeReadOnlyFile& operator=(const FakeReadOnlyFile&) = delete;
  ~FakeReadOnlyFile() override { --fs_.open_read_files; }

  std::optional<std::string> Read(size_t size) override {
    auto it = fs_.files.find(path_);
    if (it == fs_.files.end() || fs_.failing_paths.contains(path_)) return std::nullopt;
    const std::string& bytes = it->second;
    // Skip may have moved the position past the end, where substr would throw. At the end the
    // result is an empty string, not nullopt. With 5 bytes, Skip(3) and Read(4) return 2 bytes and
    // leave the position at 5.
    const size_t start = std::min(position_, bytes.size());
    std::string chunk = bytes.substr(start, size);
    position_ = start + chunk.size();
    return chunk;
  }

  bool Skip(uint64_t count) override {
    if (fs_.failing_paths.contains(path_)) return false;
    // The file's size is not checked; the next Read pulls the position back to the end.
    position_ += static_cast<size_t>(count);
    return true;
  }

 private:
  FakeFileSystem& fs_;
  std::string path_;
  size_t position_ = 0;
};

}  // namespace

std::optional<std::string> FakeFileSystem::ReadFile(const std::string& path) {
  // A path in `unreadable_paths` still exists for Attributes; one in `failing_paths` does not.
  if (failing_paths.contains(path) || unreadable_paths.contains(path)) return std::nullopt;
  auto it = files.find(path);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

bool FakeFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
  if (failing_paths.contains(path)) return false;
  // Creates or replaces the file without asking whether its folder exists, so tests can place
  // files freely.
  files[path] = std::string(bytes);
  return true;
}

bool FakeFileSystem::AppendFile(const std::string& path, std::string_view bytes) {
  if (failing_paths.contains(path)) return false;
  auto it = files.find(path);
  // Appending never creates a file.
  if (it == files.end()) return false;
  it->second.append(bytes);
  return true;
}

std::optional<uint32_t> FakeFileSystem::Attributes(const std::string& path) {
  if (failing_paths.contains(path)) return std::nullopt;
  // Files are looked up by the path as given, and only then is it tried as a folder with trailing
  // separators removed. A file without recorded attributes reports the archive bit.
  if (files.contains(path)) {
    auto it = file_attributes.find(path);
    return it == file_attributes.end() ? kFileAttributeArchive : it->second;
  }
  std::string folder = WithoutTrailingSeparators(path);
  if (!folders.contains(folder)) return std::nullopt;
  auto it = file_attributes.find(folder);
  // The directory bit is added here because SetAttributes stores folder attributes without it.
  return kFileAttributeDirectory | (it == file_attributes.end() ? 0 : it->second);
}

bool FakeFileSystem::CreateFolderTree(const std::string& path) {
  std::string folder = WithoutTrailingSeparators(path);
  if (folder.empty() || failing_paths.contains(folder)) return false;
  // Adds each parent on the way: "C:\a\b" inserts "C:" and "C:\a", and the line after the loop
  // adds the full path. Folders that exist already are no error, as the set ignores duplicates.
  for (size_t i = 0; i < folder.size(); ++i) {
    if ((folder[i] == '\\' || folder[i] == '/') && i > 0) folders.insert(folder.substr(0, i));
  }
  folders.insert(folder);
  return true;
}

std::vector<FoundEntry> FakeFileSystem::Find(const std::string& pattern) {
  // Runs before anything is read, so a test can change the files here and the search sees the
  // change.
  if (on_find) on_find(pattern);
  std::vector<FoundEntry> found;
  auto [folder, mask] = SplitLast(pattern);
  // A missing folder and one without matches both give an empty list.
  if (failing_paths.contains(folder) || !folders.contains(folder)) return found;
  for (const char* dots : {".", ".."}) {
    if (MatchesMask(dots, mask)) found.push_back({dots, kFileAttributeDirectory});
  }
  // The map puts files and folders into one order by name, after the dot entries. Only direct
  // children count, since the parent must equal the folder.
  std::map<std::string, uint32_t> entries;
  for (const auto& [path, bytes] : files) {
    auto [parent, name] = SplitLast(path);
    if (parent == folder && MatchesMask(name, mask)) entries[name] = *Attributes(path);
  }
  for (const std::string& path : folders) {
    auto [parent, name] = SplitLast(path);
    if (parent == folder && MatchesMask(name, mask)) entries[name] = *Attributes(path);
  }
  for (const auto& [name, attributes] : entries) found.push_back({name, attributes});
  // Imitates an ANSI search that cannot express these characters: each byte above 0x7F becomes
  // '?', so the name found no longer leads to the file. FindWide sets `finding_wide_` to get the
  // names unchanged.
  if (ansi_lacks_high_characters && !finding_wide_) {
    for (FoundEntry& entry : found) {
      for (char& c : entry.name) {
        if (static_cast<unsigned char>(c) > 0x7F) c = '?';
      }
    }
  }
  return found;
}

std::vector<FoundEntryWide> FakeFileSystem::FindWide(const std::u16string& pattern) {
  std::vector<FoundEntryWide> found;
  // Find is shared with the narrow search; the flag must be down again afterwards, or later narrow
  // searches would return high characters too.
  finding_wide_ = true;
  std::vector<FoundEntry> entries = Find(Narrow(pattern));
  finding_wide_ = false;
  for (const FoundEntry& entry : entries) {
    found.push_back({Widen(entry.name), entry.attributes});
  }
  return found;
}

std::optional<uint32_t> FakeFileSystem::AttributesWide(const std::u16string& path) {
  return Attributes(Narrow(path));
}

bool FakeFileSystem::CreateFolderTreeWide(const std::u16string& path) {
  return CreateFolderTree(Narrow(path));
}

bool FakeFileSystem::CopyFileWide(const std::u16string& source, const std::u16string& target) {
  // Logged before the attempt, so failed copies show in `transfers` as well.
  transfers.push_back("copy wide " + Narrow(source) + " -> " + Narrow(target));
  return CopyBytes(Narrow(source), Narrow(target)) == 0;
}

bool FakeFileSystem::MoveFileWide(const std::u16string& source, const std::u16string& target) {
  transfers.push_back("move wide " + Narrow(source) + " -> " + Narrow(target));
  // Replaces an existing target, unlike MoveFilePlain, which answers that it exists.
  return MoveFileReplacing(Narrow(source), Narrow(target));
}

bool FakeFileSystem::RemoveFileWide(const std::u16string& path) { return RemoveFile(Narrow(path)); }

bool FakeFileSystem::SetAttributesWide(const std::u16string& path, uint32_t attributes) {
  return SetAttributes(Narrow(path), attributes);
}

bool FakeFileSystem::RemoveFolderWide(const std::u16string& path) {
  return RemoveFolder(Narrow(path));
}

bool FakeFileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  // The current attributes are needed for the link bit below, and nullopt means that there is
  // nothing to set them on.
  const std::optional<uint32_t> current = Attributes(path);
  if (failing_paths.contains(path) || !current) return false;
  // As on Windows, a link stays a link whatever attributes are set.
  attributes = (attributes & ~kFileAttributeReparsePoint) | (*current & kFileAttributeReparsePoint);
  if (files.contains(path)) {
    file_attributes[path] = attributes;
  } else {
    file_attributes[WithoutTrailingSeparators(path)] = attributes & ~kFileAttributeDirectory;
  }
  return true;
}

bool FakeFileSystem::RemoveFile(const std::string& path) {
  auto attributes = Attributes(path);
  // As on Windows, a read-only file is not deleted until that attribute is cleared; a file in use
  // is not deleted either.
  if (!attributes || !files.contains(path) || (*attributes & kFileAttributeReadOnly) != 0 ||
      locked_paths.contains(path)) {
    return false;
  }
  files.erase(path);
  file_attributes.erase(path);
  return true;
}

bool FakeFileSystem::MoveFileReplacing(const std::string& from, const std::string& to) {
  auto source = files.find(from);
  if (source == files.end() || failing_paths.contains(from) || failing_paths.contains(to)) {
    return false;
  }
  auto attributes = Attributes(to);
  // A read-only file or a folder at the target stops the move before anything has changed.
  if (attributes && (*attributes & (kFileAttributeReadOnly | kFileAttributeDirectory)) != 0) {
    return false;
  }
  // A file in use is not replaced.
  if (locked_paths.contains(to)) return false;
  files[to] = std::move(source->second);
  files.erase(from);
  file_attributes.erase(to);
  // A file in use stays in use under its new name.
  if (locked_paths.erase(from)) locked_paths.insert(to);
  return true;
}

bool FakeFileSystem::RemoveFolder(const std::string& path) {
  std::string folder = WithoutTrailingSeparators(path);
  auto attributes = Attributes(folder);
  if (!attributes || !folders.contains(folder)) return false;
  // A link to a folder goes without a look at what lies below it; any other folder must be empty.
  if ((*attributes & kFileAttributeReparsePoint) == 0) {
    // The backslash keeps siblings apart: for "C:\a" the file "C:\ab" is not below, "C:\a\b" is.
    std::string prefix = folder + "\\";
    auto below = [&prefix](const std::string& p) { return p.starts_with(prefix); };
    for (const auto& [file, bytes] : files) {
      if (below(file)) return false;
    }
    for (const std::string& other : folders) {
      if (below(other)) return false;
    }
  }
  folders.erase(folder);
  file_attributes.erase(folder);
  return true;
}

std::optional<std::string> FakeFileSystem::ShortPath(const std::string& path) {
  if (!Attributes(path)) return std::nullopt;
  auto it = short_paths.find(path);
  // An existing path without a listed short form is its own short path.
  return it == short_paths.end() ? path : it->second;
}

std::optional<std::string> FakeFileSystem::ShortPathWide(const std::u16string& path) {
  // Looked up by the wide path first, because narrowing turns characters above 0xFF into '?' and
  // could merge different names. A listed path is answered without checking that it exists.
  auto it = wide_short_paths.find(path);
  if (it != wide_short_paths.end()) return it->second;
  return ShortPath(Narrow(path));
}

std::optional<std::u16string> FakeFileSystem::LongPathWide(const std::u16string& path) {
  // With `long_path_function` off, the answer is nullopt even for listed paths, as on a system
  // without the function.
  if (!long_path_function) return std::nullopt;
  auto it = long_paths.find(path);
  if (it != long_paths.end()) return it->second;
  if (!AttributesWide(path)) return std::nullopt;
  return path;
}

std::optional<uint64_t> FakeFileSystem::FreeBytesForCaller(const std::string& drive) {
  auto it = free_bytes.find(drive);
  if (it == free_bytes.end()) return std::nullopt;
  return it->second;
}

std::optional<uint64_t> FakeFileSystem::TotalBytes(const std::string& drive) {
  auto it = total_bytes.find(drive);
  if (it == total_bytes.end()) return std::nullopt;
  return it->second;
}

bool FakeFileSystem::DeleteOnRestart(const std::string& path) {
  if (failing_paths.contains(path)) return false;
  // Only the request is recorded; the file stays in place.
  deletes_on_restart.push_back(path);
  return true;
}

bool FakeFileSystem::MoveOnRestart(const std::string& from, const std::string& to) {
  if (failing_paths.contains(from)) return false;
  moves_on_restart.emplace_back(from, to);
  return true;
}

bool FakeFileSystem::WriteIniValue(const std::string& file, const std::string& section,
                                   const std::string& name, const std::string& value) {
  const std::string path = IniPath(file);
  // A test may name the INI file either as the caller passes it or by its full path.
  if (failing_paths.contains(file) || failing_paths.contains(path)) return false;
  // Recorded under the name as passed, while the text goes to the resolved path: with
  // `windows_folder` "C:\Windows", writing to "a.ini" records "a.ini|section|name" and changes
  // "C:\Windows\a.ini".
  ini_values[file + "|" + section + "|" + name] = value;
  const auto it = files.find(path);
  files[path] =
      SetIniTextValue(it == files.end() ? std::string() : it->second, section, name, value);
  return true;
}

bool FakeFileSystem::SetCompression(const std::string& path, bool on) {
  if (!Attributes(path)) return false;
  compressed[WithoutTrailingSeparators(path)] = on;
  return true;
}

std::optional<uintptr_t> FakeFileSystem::DisableRedirection() {
  if (!redirection_switch) return std::nullopt;
  // The switch belongs to a thread, but the map of all threads' switches is shared and needs the
  // lock.
  std::lock_guard lock(redirection_lock_);
  ++redirection_disables;
  bool& off = redirection_off_[std::this_thread::get_id()];
  // Returns the state before the call, which the caller hands to RevertRedirection. A first
  // disable returns 0 and a nested one 1, so reverting the inner one leaves redirection off and
  // reverting the outer one turns it on.
  return std::exchange(off, true) ? 1 : 0;
}

bool FakeFileSystem::RevertRedirection(uintptr_t previous) {
  if (!redirection_switch) return false;
  std::lock_guard lock(redirection_lock_);
  redirection_off_[std::this_thread::get_id()] = previous != 0;
  return true;
}

bool FakeFileSystem::RedirectionOff() {
  std::lock_guard lock(redirection_lock_);
  // A thread not seen before gets a new entry, which starts as false.
  return redirection_off_[std::this_thread::get_id()];
}

int FakeFileSystem::DriveType(const std::string& path) {
  // Paths without a drive letter, such as network paths, have no root here.
  if (path.size() < 2 || path[1] != ':') return kDriveNoRootDir;
  const char letter =
      (path[0] >= 'a' && path[0] <= 'z') ? static_cast<char>(path[0] - 32) : path[0];
  // `drive_types` is keyed by capital letters; a drive that is not listed counts as a fixed disk.
  auto it = drive_types.find(letter);
  return it == drive_types.end() ? kDriveFixed : it->second;
}

uint32_t FakeFileSystem::ScriptedCreateError(const std::string& path) {
  auto it = create_errors.find(path);
  // Each attempt uses up one queued error, so two entries make two attempts fail and let the third
  // go on to the ordinary checks. That is how a test exercises retries.
  if (it == create_errors.end() || it->second.empty()) return kErrorSuccess;
  const uint32_t error = it->second.front();
  it->second.pop_front();
  return error;
}

uint32_t FakeFileSystem::CreateNewFolderCode(const std::string& path) {
  std::string folder = WithoutTrailingSeparators(path);
  if (const uint32_t error = ScriptedCreateError(folder)) return error;
  if (failing_paths.contains(folder)) return kErrorAccessDenied;
  if (Attributes(folder)) return kErrorAlreadyExists;
  // Unlike CreateFolderTree, this makes one level only: "C:\a\b" needs "C:\a" in `folders`.
  if (!folders.contains(SplitLast(folder).first)) return kErrorPathNotFound;
  folders.insert(folder);
  return kErrorSuccess;
}

uint32_t FakeFileSystem::CreateNewFileCode(const std::string& path) {
  if (const uint32_t error = ScriptedCreateError(path)) return error;
  if (failing_paths.contains(path)) return kErrorAccessDenied;
  // A folder of that name blocks the file too, with the same code.
  if (Attributes(path)) return kErrorFileExists;
  if (!folders.contains(SplitLast(path).first)) return kErrorPathNotFound;
  files[path] = "";
  return kErrorSuccess;
}

bool FakeFileSystem::CopyFileReplacing(const std::string& source, const std::string& target) {
  // Fails before reading when the ANSI call could not express one of the names.
  if (AnsiMisses(source) || AnsiMisses(target)) return false;
  auto bytes = ReadFile(source);
  return bytes && WriteFile(target, *bytes);
}

InstanceLockAttempt FakeFileSystem::LockInstance(const std::string& path) {
  if (const uint32_t error = ScriptedCreateError(path)) return {nullptr, error};
  // A second attempt while the first lock lives gets a sharing violation, which tells a running
  // instance from a path that cannot be written.
  if (held_locks.contains(path)) return {nullptr, kErrorSharingViolation};
  if (failing_paths.contains(path)) return {nullptr, kErrorAccessDenied};
  held_locks.insert(path);
  // The lock file is created empty, and existing content is lost.
  files[path] = "";
  return {std::make_unique<FakeInstanceLock>(*this, path), kErrorSuccess};
}

std::unique_ptr<ReadOnlyFile> FakeFileSystem::OpenForReading(const std::string& path) {
  if (failing_paths.contains(path) || unreadable_paths.contains(path) || !files.contains(path)) {
    return nullptr;
  }
  return std::make_unique<FakeReadOnlyFile>(*this, path);
}

std::string FakeFileSystem::ReadIniValue(const std::string& file, const std::string& section,
                                         const std::string& key, const std::string& default_value,
                                         size_t buffer_size) {
  // Without room even for the terminating zero nothing can be returned; this also keeps
  // `buffer_size - 1` below from wrapping around.
  if (buffer_size == 0) return std::string();
  const std::string path = IniPath(file);
  std::optional<std::string> value;
  auto it = files.find(path);
  if (it != files.end() && !failing_paths.contains(path)) {
    value = IniTextValue(it->second, TrimProfileSpace(section), TrimProfileSpace(key));
  }
  // The default also stands in for an INI file that is missing or listed as failing. Only the
  // default loses its trailing blanks here.
  if (!value) {
    value = default_value;
    while (!value->empty() && value->back() == ' ') value->pop_back();
  }
  // One place is kept for the terminating zero: a buffer of 4 returns "hel" for "hello".
  if (value->size() > buffer_size - 1) value->resize(buffer_size - 1);
  return *value;
}

FileTransfer FakeFileSystem::CopyWithProgress(const std::string& source, const std::string& target,
                                              const TransferProgress& progress) {
  // Returned before anything is logged, so `transfers` shows only calls the system could take.
  if (!progress_functions) return {};
  transfers.push_back("copy with progress " + source + " -> " + target);
  if (progress_failing_paths.contains(target)) return {true, kErrorAccessDenied};
  auto it = files.find(source);
  if (it == files.end()) return {true, kErrorFileNotFound};
  const uint64_t size = it->second.size();
  for (uint64_t done = 0; done < size;) {
    // A step of 0 counts as 1, or the loop would never end. With 10 bytes and a step of 4 the
    // callback sees 4, 8 and 10; an empty file makes no call. The bytes are copied only after the
    // loop, so an abort leaves the target as it was.
    done = std::min(size, done + std::max<uint64_t>(transfer_step, 1));
    if (progress && !progress(done, size)) return {true, kErrorRequestAborted};
  }
  return {true, CopyBytes(source, target)};
}

FileTransfer FakeFileSystem::MoveWithProgress(const std::string& source, const std::string& target,
                                              const TransferProgress& progress) {
  if (!progress_functions) return {};
  transfers.push_back("move with progress " + source + " -> " + target);
  if (progress_failing_paths.contains(target)) return {true, kErrorAccessDenied};
  auto it = files.find(source);
  if (it == files.end()) return {true, kErrorFileNotFound};
  const uint64_t size = it->second.size();
  // A move reports once, with everything done, even for an empty file; refusing at that point
  // leaves the source in place.
  if (progress && !progress(size, size)) return {true, kErrorRequestAborted};
  return {true, MoveBytes(source, target)};
}

uint32_t FakeFileSystem::CopyFilePlain(const std::string& source, const std::string& target) {
  transfers.push_back("copy plain " + source + " -> " + target);
  if (AnsiMisses(source) || AnsiMisses(target)) return kErrorFileNotFound;
  return CopyBytes(source, target);
}

bool FakeFileSystem::AnsiMisses(const std::string& path) const {
  if (!ansi_lacks_high_characters) return false;
  for (char c : path) {
    // Through unsigned char, since a plain char may be signed and would then never exceed 0x7F.
    if (static_cast<unsigned char>(c) > 0x7F) return true;
  }
  return false;
}

uint32_t FakeFileSystem::CopyBytes(const std::string& source, const std::string& target) {
  auto it = files.find(source);
  if (it == files.end() || failing_paths.contains(source)) return kErrorFileNotFound;
  if (failing_paths.contains(target)) return kErrorAccessDenied;
  // The order of these checks decides which code a caller sees when several apply: a missing
  // source comes first, then a failing target, then one in use, then its attributes.
  if (locked_paths.contains(target)) return kErrorSharingViolation;
  const std::optional<uint32_t> attributes = Attributes(target);
  if (attributes && (*attributes & (kFileAttributeReadOnly | kFileAttributeDirectory)) != 0) {
    return kErrorAccessDenied;
  }
  files[target] = it->second;
  // The copy takes over the source's write time, or 0 when none is recorded.
  write_times[target] = write_times.contains(source) ? write_times[source] : 0;
  auto source_attributes = file_attributes.find(source);
  if (source_attributes == file_attributes.end()) {
    // Without this the target would keep the attributes of the file it replaces; now it falls back
    // to the archive bit, as the source does.
    file_attributes.erase(target);
  } else {
    file_attributes[target] = source_attributes->second;
  }
  return 0;
}

uint32_t FakeFileSystem::MoveFilePlain(const std::string& source, const std::string& target) {
  transfers.push_back("move plain " + source + " -> " + target);
  if (AnsiMisses(source) || AnsiMisses(target)) return kErrorFileNotFound;
  return MoveBytes(source, target);
}

uint32_t FakeFileSystem::MoveBytes(const std::string& source, const std::string& target) {
  if (!files.contains(source) || failing_paths.contains(source)) return kErrorFileNotFound;
  if (failing_paths.contains(target)) return kErrorAccessDenied;
  // CopyBytes checks only whether the target is in use, so the source has to be checked here.
  if (locked_paths.contains(source)) return kErrorSharingViolation;
  if (Attributes(target)) return kErrorAlreadyExists;
  // The source is removed only after the copy has succeeded, so a failed move loses nothing.
  const uint32_t error = CopyBytes(source, target);
  if (error != 0) return error;
  files.erase(source);
  file_attributes.erase(source);
  write_times.erase(source);
  return 0;
}

uint32_t FakeFileSystem::CreateFolderTreeCode(const std::string& path) {
  // The tree call gives no reason, so a failure of any kind becomes access denied.
  return CreateFolderTree(path) ? 0 : kErrorAccessDenied;
}

std::optional<uint64_t> FakeFileSystem::LastWriteTime(const std::string& path) {
  if (!files.contains(path) || failing_paths.contains(path)) return std::nullopt;
  auto it = write_times.find(path);
  // A file without a recorded time answers 0, which differs from nullopt for a file that is not
  // there.
  return it == write_times.end() ? 0 : it->second;
}

std::optional<uint64_t> FakeFileSystem::FileSize(const std::string& path) {
  auto it = files.find(path);
  if (it == files.end() || failing_paths.contains(path)) return std::nullopt;
  return it->second.size();
}

bool FakeFileSystem::MoveFolder(const std::string& from, const std::string& to) {
  const std::string source = WithoutTrailingSeparators(from);
  const std::string target = WithoutTrailingSeparators(to);
  // The target must not exist yet: folders are not merged.
  if (!folders.contains(source) || Attributes(target) || failing_paths.contains(source)) {
    return false;
  }
  // Gives the new path of the folder itself and of what lies below it, nullopt for the rest.
  // Moving "C:\a" to "C:\b" turns "C:\a\x" into "C:\b\x" and leaves "C:\ab" alone.
  const auto renamed = [&](const std::string& path) -> std::optional<std::string> {
    if (path == source) return target;
    if (path.starts_with(source + "\\")) return target + path.substr(source.size());
    return std::nullopt;
  };
  // Map keys cannot be changed in place. The renamed entries wait in a map of their own, so the
  // loop does not meet them again.
  std::map<std::string, std::string> moved_files;
  for (auto it = files.begin(); it != files.end();) {
    if (auto name = renamed(it->first)) {
      moved_files[*name] = std::move(it->second);
      if (locked_paths.erase(it->first)) locked_paths.insert(*name);
      it = files.erase(it);
    } else {
      ++it;
    }
  }
  files.merge(moved_files);
  std::set<std::string> moved_folders;
  for (auto it = folders.begin(); it != folders.end();) {
    if (auto name = renamed(*it)) {
      moved_folders.insert(*name);
      it = folders.erase(it);
    } else {
      ++it;
    }
  }
  folders.merge(moved_folders);
  return true;
}

std::string FakeFileSystem::IniPath(const std::string& file) const {
  // As the Windows profile functions do, a bare file name is taken to lie in the Windows folder; a
  // name with a separator is used as it is.
  return file.find_first_of("\\/") == std::string::npos ? windows_folder + "\\" + file : file;
}

bool FakeFileSystem::DeleteIniValue(const std::string& file, const std::string& section,
                                    const std::string& key) {
  const std::string path = IniPath(file);
  if (failing_paths.contains(path)) return false;
  const auto it = files.find(path);
  // A missing file is not created, and deleting from it still counts as success.
  if (it != files.end()) it->second = DeleteIniTextKey(it->second, section, key);
  return true;
}

bool FakeFileSystem::DeleteIniSection(const std::string& file, const std::string& section) {
  const std::string path = IniPath(file);
  if (failing_paths.contains(path)) return false;
  const auto it = files.find(path);
  if (it != files.end()) it->second = DeleteIniTextSection(it->second, section);
  return true;
}

std::vector<std::string> FakeFileSystem::IniSectionNames(const std::string& file) {
  const auto it = files.find(IniPath(file));
  // No file gives an empty list, just like a file without sections.
  return it == files.end() ? std::vector<std::string>() : IniTextSectionNames(it->second);
}

std::vector<std::string> FakeFileSystem::IniKeyNames(const std::string& file,
                                                     const std::string& section) {
  const auto it = files.find(IniPath(file));
  return it == files.end() ? std::vector<std::string>() : IniTextKeyNames(it->second, section);
}

std::unique_ptr<WritableFile> FakeFileSystem::OpenForWriting(const std::string& path,
                                                             uint64_t size) {
  if (failing_paths.contains(path)) return nullptr;
  auto it = files.find(path);
  const size_t existing = it == files.end() ? 0 : it->second.size();
  // Writing resumes after the first `size` bytes, so at least that many must exist. With 10 bytes,
  // a size of 6 keeps 6 and drops 4, while 12 is refused. A missing file opens only with size 0.
  if (existing < size) return nullptr;
  // Creates the file when it is missing and cuts off what lies beyond `size`, so that appended
  // bytes continue from there.
  files[path].resize(size);
  return std::make_unique<FakeWritableFile>(*this, path);
}

bool FakeFileSystem::WriteNewFile(const std::string& path, std::string_view bytes) {
  // Never overwrites: an existing file or folder of that name makes it fail.
  return !failing_paths.contains(path) && !Attributes(path) && WriteFile(path, bytes);
}

}  // namespace platform
