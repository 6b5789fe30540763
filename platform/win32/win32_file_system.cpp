/*
 * Implements the FileSystem interface over Win32 calls, with std::string paths going to the ANSI
 * functions and char16_t paths converted for the wide ones. The object keeps no state: a method
 * that needs a handle opens its own and wraps it, so that each return path closes it. Opened files
 * and the instance lock leave as objects that own their handle. Failure comes back as false,
 * nullopt, null, an empty value or a Win32 error number. The redirection calls have a fixed order:
 * the value from DisableRedirection goes back into RevertRedirection.
 */
#include "platform/win32/win32_file_system.h"

#include <windows.h>
// The seam's method, not the system's ANSI/wide name switch.
#undef MoveFileWithProgress

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/buffer_text.h"
#include "platform/win32/call_library.h"
#include "platform/win32/growing_buffer.h"
#include "platform/win32/handle.h"
#include "platform/win32/system_function.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_wide_files.h"

namespace platform {
namespace {

// Writes in pieces of at most 1 GiB, because WriteFile takes a 32-bit length and a size_t can
// exceed it; 3 GiB goes out as three full pieces. Empty input makes no call and succeeds.
bool WriteAll(HANDLE file, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    if (!::WriteFile(file, bytes.data() + done, want, &chunk, nullptr)) return false;
    // Advances by what was really written, so that a short write continues at the right byte.
    done += chunk;
  }
  return true;
}

// Closes a find handle once.
class FindHandle {
 public:
  explicit FindHandle(HANDLE h) : h_(h) {}
  // Two copies would each call FindClose on the same handle.
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  ~FindHandle() {
    if (valid()) FindClose(h_);
  }
  // The find functions report failure as INVALID_HANDLE_VALUE, not as null.
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

// A sequential reader whose position is the file pointer of the handle it owns. Read and Skip both
// move that pointer, so their order matters.
class Win32ReadOnlyFile : public ReadOnlyFile {
 public:
  explicit Win32ReadOnlyFile(Handle file) : file_(std::move(file)) {}

  // Asks for at most 1 GiB and shrinks the string to what arrived. At the end of the file the
  // system call succeeds with zero bytes, so the caller gets an empty string there and nullopt
  // only on an error. A size of 0 also gives an empty string and so says nothing about the end.
  std::optional<std::string> Read(size_t size) override {
    std::string bytes(std::min<size_t>(size, 1u << 30), '\0');
    DWORD done = 0;
    if (!::ReadFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr)) {
      return std::nullopt;
    }
    bytes.resize(done);
    return bytes;
  }

  // Moves relative to the current position without reading. Windows lets the pointer pass the end
  // of the file, so success does not prove that count bytes were there; the next Read then returns
  // an empty string.
  bool Skip(uint64_t count) override {
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(count);
    return SetFilePointerEx(file_.get(), distance, nullptr, FILE_CURRENT) != FALSE;
  }

 private:
  Handle file_;
};

// Writes on from where OpenForWriting left the file pointer.
class Win32WritableFile : public WritableFile {
 public:
  explicit Win32WritableFile(Handle file) : file_(std::move(file)) {}

  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
      DWORD done = 0;
      // A write that succeeds with zero bytes counts as a failure, since the loop would otherwise
      // make no progress.
      if (!::WriteFile(file_.get(), bytes.data(), size, &done, nullptr) || done == 0) return false;
      bytes.remove_prefix(done);
    }
    return true;
  }

 private:
  Handle file_;
};

using RedirectionDisable = BOOL(WINAPI*)(PVOID*);
using RedirectionRevert = BOOL(WINAPI*)(PVOID);

// Looked up at run time, because not every Windows version has the function. Callers must test the
// result for null.
RedirectionDisable RedirectionDisableFunction() {
  return SystemFunction<RedirectionDisable>("kernel32.dll", "Wow64DisableWow64FsRedirection");
}

RedirectionRevert RedirectionRevertFunction() {
  return SystemFunction<RedirectionRevert>("kernel32.dll", "Wow64RevertWow64FsRedirection");
}

// Held open without sharing and deleted on close: the system closes it when the process ends,
// however it ends, so no stale file can block a later run.
class Win32InstanceLock : public InstanceLock {
 public:
  explicit Win32InstanceLock(Handle file) : file_(std::move(file)) {}

 private:
  // Not read anywhere: its destruction closes the handle, which frees the path for the next
  // instance.
  Handle file_;
};

}  // namespace

// Reads the whole file into one string sized from the open handle. Only reading is shared, so the
// open fails while another handle has the file open for writing.
std::optional<std::string> Win32FileSystem::ReadFile(const std::string& path) {
  Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return std::nullopt;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size)) return std::nullopt;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    // Zero bytes before the expected size would leave a tail of zeros in the string, so this
    // counts as a failure.
    if (!::ReadFile(file.get(), bytes.data() + done, want, &chunk, nullptr) || chunk == 0) {
      return std::nullopt;
    }
    done += chunk;
  }
  return bytes;
}

// CREATE_ALWAYS empties an existing file on opening, so a write that fails later does not bring
// the old content back. Windows refuses this open for an existing hidden or system file, because
// the requested attributes lack those flags.
bool Win32FileSystem::WriteFile(const std::string& path, std::string_view bytes) {
  Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid() && WriteAll(file.get(), bytes);
}

// OPEN_EXISTING means that a missing file is a failure and is not created.
bool Win32FileSystem::AppendFile(const std::string& path, std::string_view bytes) {
  // Others (Windows Installer writing its log) may hold the file open meanwhile.
  Handle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  LARGE_INTEGER zero{};
  // A distance of zero from FILE_END puts the pointer just past the last byte; without it the
  // write would overwrite the start of the file.
  if (!SetFilePointerEx(file.get(), zero, nullptr, FILE_END)) return false;
  return WriteAll(file.get(), bytes);
}

// Returns the raw attribute bits. A missing path and a refused query both give nullopt, apart from
// the sharing case handled below.
std::optional<uint32_t> Win32FileSystem::Attributes(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return attributes;
  // A file held open without sharing (a page file) refuses the query; its folder entry answers.
  if (GetLastError() != ERROR_SHARING_VIOLATION || path.find_first_of("*?") != std::string::npos) {
    return std::nullopt;
  }
  // Wildcards were ruled out above, because the search would answer for the first match instead of
  // the path itself.
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return found.dwFileAttributes;
}

// Makes the parents by recursion before the folder itself. For "C:\a\b\" the trailing separator
// goes first, then the method calls itself with "C:\a", whose parent "C:" is a bare drive and ends
// the recursion; "C:\a" and then "C:\a\b" are created. An existing folder counts as success, a
// file of that name does not.
bool Win32FileSystem::CreateFolderTree(const std::string& path) {
  std::string folder = path;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  // A path made of separators only is empty by now and leaves nothing to create.
  if (folder.empty()) return false;
  auto is_folder = [this](const std::string& p) {
    auto attributes = Attributes(p);
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  };
  if (is_folder(folder)) return true;
  size_t cut = folder.find_last_of("\\/");
  // A separator at position 0 is no cut: "\a" has no parent that needs creating.
  if (cut != std::string::npos && cut > 0) {
    std::string parent = folder.substr(0, cut);
    bool drive_root = parent.size() == 2 && parent[1] == ':';
    // The result can be ignored, because CreateDirectoryA below fails when the parent is missing.
    if (!drive_root) CreateFolderTree(parent);
  }
  // The second check covers a folder that someone else created after the first check.
  return CreateDirectoryA(folder.c_str(), nullptr) || is_folder(folder);
}

bool Win32FileSystem::CreateFolderTreeWide(const std::u16string& path) {
  return CreateWideFolderTree(path);
}

// FALSE stands for "do not fail if the target exists", so an existing target is replaced.
bool Win32FileSystem::CopyFileWide(const std::u16string& source, const std::u16string& target) {
  return CopyFileW(AsWide(source).c_str(), AsWide(target).c_str(), FALSE) != 0;
}

// MOVEFILE_COPY_ALLOWED lets the move cross volumes, where the system copies the file and then
// deletes the source.
bool Win32FileSystem::MoveFileWide(const std::u16string& source, const std::u16string& target) {
  return MoveFileExW(AsWide(source).c_str(), AsWide(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0;
}

bool Win32FileSystem::SetAttributesWide(const std::u16string& path, uint32_t attributes) {
  return SetFileAttributesW(AsWide(path).c_str(), attributes) != 0;
}

bool Win32FileSystem::RemoveFileWide(const std::u16string& path) {
  return DeleteFileW(AsWide(path).c_str()) != 0;
}

// The system removes only an empty folder, so its content has to go first.
bool Win32FileSystem::RemoveFolderWide(const std::u16string& path) {
  return RemoveDirectoryW(AsWide(path).c_str()) != 0;
}

// Acts on the whole process: the ANSI file functions then read their paths in the ANSI code page
// instead of the OEM one.
void Win32FileSystem::SetFileApisToAnsi() { ::SetFileApisToANSI(); }

// Returns the matches in the order the system gives them, including the "." and ".." entries when
// the pattern matches them. No match and a failed search both give an empty list.
std::vector<FoundEntry> Win32FileSystem::Find(const std::string& pattern) {
  std::vector<FoundEntry> found;
  WIN32_FIND_DATAA data;
  FindHandle search(FindFirstFileA(pattern.c_str(), &data));
  if (!search.valid()) return found;
  // The opening call already delivered the first match, so it is stored before the next one is
  // asked for.
  do {
    found.push_back({data.cFileName, data.dwFileAttributes});
  } while (FindNextFileA(search.get(), &data));
  return found;
}

// The same walk as Find, for names that the ANSI code page cannot express.
std::vector<FoundEntryWide> Win32FileSystem::FindWide(const std::u16string& pattern) {
  std::vector<FoundEntryWide> found;
  WIN32_FIND_DATAW data;
  FindHandle search(FindFirstFileW(AsWide(pattern).c_str(), &data));
  if (!search.valid()) return found;
  do {
    found.push_back({AsUtf16(data.cFileName), data.dwFileAttributes});
  } while (FindNextFileW(search.get(), &data));
  return found;
}

// Unlike Attributes, this has no second try through the folder entry, so a sharing violation gives
// nullopt.
std::optional<uint32_t> Win32FileSystem::AttributesWide(const std::u16string& path) {
  DWORD attributes = GetFileAttributesW(AsWide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

bool Win32FileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  return SetFileAttributesA(path.c_str(), attributes) != 0;
}

bool Win32FileSystem::RemoveFile(const std::string& path) {
  return ::DeleteFileA(path.c_str()) != 0;
}

// MOVEFILE_WRITE_THROUGH holds the call back until the move has reached the disk. Copying is not
// allowed here, so a move to another volume fails.
bool Win32FileSystem::MoveFileReplacing(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool Win32FileSystem::RemoveFolder(const std::string& path) {
  return RemoveDirectoryA(path.c_str()) != 0;
}

// The path has to exist, since the system looks its short name up on the volume.
std::optional<std::string> Win32FileSystem::ShortPath(const std::string& path) {
  return GrowingBufferCall<char>(
      [&path](char* buffer, DWORD size) { return GetShortPathNameA(path.c_str(), buffer, size); });
}

// Shortens the wide name first and converts only the result to ANSI. The other order could lose
// characters before the lookup, and the file would not be found.
std::optional<std::string> Win32FileSystem::ShortPathWide(const std::u16string& path) {
  const std::wstring wide = AsWide(path);
  auto short_path = GrowingBufferCall<wchar_t>([&wide](wchar_t* buffer, DWORD size) {
    return GetShortPathNameW(wide.c_str(), buffer, size);
  });
  if (!short_path) return std::nullopt;
  return ToAnsi(*short_path);
}

std::optional<std::u16string> Win32FileSystem::LongPathWide(const std::u16string& path) {
  using LongPathName = DWORD(WINAPI*)(LPCWSTR, LPWSTR, DWORD);
  // Found at run time, so that a system without the function yields nullopt here instead of
  // refusing to start the program.
  auto long_path_name = SystemFunction<LongPathName>("kernel32.dll", "GetLongPathNameW");
  if (long_path_name == nullptr) return std::nullopt;
  const std::wstring wide = AsWide(path);
  auto long_path = GrowingBufferCall<wchar_t>(
      [&](wchar_t* buffer, DWORD size) { return long_path_name(wide.c_str(), buffer, size); });
  if (!long_path) return std::nullopt;
  return AsUtf16(*long_path);
}

// Gives the space the calling user may use, which a quota can make smaller than the free space of
// the volume. "C:" becomes "C:\" first, and a share name needs the closing backslash too. An empty
// name is passed as null, for which the system takes the current disk.
std::optional<uint64_t> Win32FileSystem::FreeBytesForCaller(const std::string& drive) {
  std::string root = drive;
  if (!root.empty() && root.back() != '\\') root.push_back('\\');
  ULARGE_INTEGER free_to_caller;
  if (!GetDiskFreeSpaceExA(root.empty() ? nullptr : root.c_str(), &free_to_caller, nullptr,
                           nullptr)) {
    return std::nullopt;
  }
  return free_to_caller.QuadPart;
}

// Takes the same names as FreeBytesForCaller. With quotas in force this total, too, is the
// caller's share and can be less than the size of the volume.
std::optional<uint64_t> Win32FileSystem::TotalBytes(const std::string& drive) {
  std::string root = drive;
  if (!root.empty() && root.back() != '\\') root.push_back('\\');
  ULARGE_INTEGER total;
  if (!GetDiskFreeSpaceExA(root.empty() ? nullptr : root.c_str(), nullptr, &total, nullptr)) {
    return std::nullopt;
  }
  return total.QuadPart;
}

// The null target is what asks for deletion. The system only records the request, in a
// machine-wide list that needs administrator rights, and the file stays until the restart.
bool Win32FileSystem::DeleteOnRestart(const std::string& path) {
  return MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

// The target may be in use now, as it is replaced only during the restart. A delayed move cannot
// cross volumes, so both paths must lie on the same one.
bool Win32FileSystem::MoveOnRestart(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

// The profile functions look for a file name without a folder in the Windows directory, not in the
// current one, so callers should pass a full path.
bool Win32FileSystem::WriteIniValue(const std::string& file, const std::string& section,
                                    const std::string& name, const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), name.c_str(), value.c_str(), file.c_str()) !=
         0;
}

// FILE_FLAG_BACKUP_SEMANTICS is required for opening a folder, so this works on folders as well as
// files. On a folder the setting decides what new entries inherit and leaves existing ones as they
// are.
bool Win32FileSystem::SetCompression(const std::string& path, bool on) {
  Handle target(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!target.valid()) return false;
  USHORT format = on ? COMPRESSION_FORMAT_LZNT1 : COMPRESSION_FORMAT_NONE;
  DWORD returned = 0;
  return DeviceIoControl(target.get(), FSCTL_SET_COMPRESSION, &format, sizeof format, nullptr, 0,
                         &returned, nullptr) != 0;
}

// Both functions must be there, since switching redirection off without a way back would leave the
// thread in that state.
bool Win32FileSystem::HasRedirectionSwitch() {
  return RedirectionDisableFunction() != nullptr && RedirectionRevertFunction() != nullptr;
}

// Switches redirection off for the calling thread only and returns the system's opaque old value.
// That value may be 0, so callers must test the optional and not the number.
std::optional<uintptr_t> Win32FileSystem::DisableRedirection() {
  RedirectionDisable disable = RedirectionDisableFunction();
  PVOID previous = nullptr;
  if (disable == nullptr || !disable(&previous)) return std::nullopt;
  return reinterpret_cast<uintptr_t>(previous);
}

bool Win32FileSystem::RevertRedirection(uintptr_t previous) {
  RedirectionRevert revert = RedirectionRevertFunction();
  return revert != nullptr && revert(reinterpret_cast<PVOID>(previous));
}

// GetDriveTypeA wants a root with a closing backslash, so the path is cut down first: "C:\dir\f"
// gives "C:\" and "\\server\share\dir" gives "\\server\share\". A path of neither form is answered
// without asking the system.
int Win32FileSystem::DriveType(const std::string& path) {
  // The root of the path's drive: "C:\" or "\\server\share\".
  std::string root;
  if (path.size() >= 2 && path[1] == ':') {
    root = path.substr(0, 2) + "\\";
  } else if (path.rfind("\\\\", 0) == 0) {
    const size_t server_end = path.find('\\', 2);
    const size_t share_end =
        server_end == std::string::npos ? std::string::npos : path.find('\\', server_end + 1);
    // In "\\server\share" nothing follows the share, so share_end is npos and the backslash is
    // added.
    root = share_end == std::string::npos ? path + "\\" : path.substr(0, share_end + 1);
  } else {
    return kDriveNoRootDir;
  }
  return static_cast<int>(GetDriveTypeA(root.c_str()));
}

std::string Win32FileSystem::TempPath() {
  char path[MAX_PATH] = {};
  DWORD length = GetTempPathA(MAX_PATH, path);
  // For a buffer that is too small the system returns the size it needs, so a length of MAX_PATH
  // or more means that no path was stored.
  if (length == 0 || length >= MAX_PATH) return std::string();
  return BufferText(path, length, sizeof path);
}

// Makes one level only. An existing folder is an error here, unlike in CreateFolderTree, so 0
// proves that this call created it.
uint32_t Win32FileSystem::CreateNewFolderCode(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) ? 0 : static_cast<uint32_t>(GetLastError());
}

// CREATE_NEW checks and creates in one step, so two processes cannot both get 0 for the same path.
// The empty file stays after the handle closes.
uint32_t Win32FileSystem::CreateNewFileCode(const std::string& path) {
  Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid() ? 0 : static_cast<uint32_t>(GetLastError());
}

bool Win32FileSystem::CopyFileReplacing(const std::string& source, const std::string& target) {
  return CopyFileA(source.c_str(), target.c_str(), FALSE) != FALSE;
}

// Share mode 0 makes a second open fail with a sharing violation, which is how a running instance
// shows. OPEN_ALWAYS takes over a file that is already there but not open.
InstanceLockAttempt Win32FileSystem::LockInstance(const std::string& path) {
  Handle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  // The code is read straight after the failed open, before another system call can replace it.
  if (!file.valid()) return {nullptr, static_cast<uint32_t>(GetLastError())};
  return {std::make_unique<Win32InstanceLock>(std::move(file)), ERROR_SUCCESS};
}

// Shares writing as well, so a file can be read while its writer goes on, and later reads see what
// was appended. A folder gives null, because opening one needs a flag that is not passed.
std::unique_ptr<ReadOnlyFile> Win32FileSystem::OpenForReading(const std::string& path) {
  Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return nullptr;
  return std::make_unique<Win32ReadOnlyFile>(std::move(file));
}

std::string Win32FileSystem::ReadIniValue(const std::string& file, const std::string& section,
                                          const std::string& key, const std::string& default_value,
                                          size_t buffer_size) {
  // Without this return, buffer_size - 1 below would wrap round to the largest size_t.
  if (buffer_size == 0) return std::string();
  std::string buffer(buffer_size, '\0');
  // The buffer size counts the closing zero: with 5, "Demo Setup" comes back as "Demo".
  const DWORD length =
      GetPrivateProfileStringA(section.c_str(), key.c_str(), default_value.c_str(), buffer.data(),
                               static_cast<DWORD>(buffer_size), file.c_str());
  return BufferText(buffer.data(), length, buffer_size - 1);
}

namespace {

using CopyFileExFunction = BOOL(WINAPI*)(LPCSTR, LPCSTR, LPPROGRESS_ROUTINE, LPVOID, LPBOOL, DWORD);
using MoveFileWithProgressFunction = BOOL(WINAPI*)(LPCSTR, LPCSTR, LPPROGRESS_ROUTINE, LPVOID,
                                                   DWORD);

// The system calls this on the copying thread; the context is the caller's progress callback.
DWORD WINAPI TransferProgressRoutine(LARGE_INTEGER total, LARGE_INTEGER transferred, LARGE_INTEGER,
                                     LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE, LPVOID context) {
  const auto* progress = static_cast<const TransferProgress*>(context);
  // Calling an empty std::function would throw, so without a callback the transfer simply goes on.
  if (progress == nullptr || !*progress) return PROGRESS_CONTINUE;
  try {
    // The system passes the total first, while the callback takes the transferred bytes first.
    // Returning false ends the transfer with ERROR_REQUEST_ABORTED.
    return (*progress)(static_cast<uint64_t>(transferred.QuadPart),
                       static_cast<uint64_t>(total.QuadPart))
               ? PROGRESS_CONTINUE
               : PROGRESS_CANCEL;
  } catch (...) {
    // Nothing may unwind through the system's frames: the copy is cancelled instead.
    return PROGRESS_CANCEL;
  }
}

// Takes the result straight from the call it describes, because the last error holds only until
// the next call that sets it.
uint32_t ErrorOf(BOOL done) { return done ? 0 : static_cast<uint32_t>(GetLastError()); }

// One query that serves both FileSize and LastWriteTime, with no handle to manage.
std::optional<WIN32_FILE_ATTRIBUTE_DATA> FileData(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return data;
}

}  // namespace

bool Win32FileSystem::DeleteIniValue(const std::string& file, const std::string& section,
                                     const std::string& key) {
  // A null value tells the profile function to delete the key. A key that is not there still
  // counts as success.
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, file.c_str()) != 0;
}

bool Win32FileSystem::DeleteIniSection(const std::string& file, const std::string& section) {
  // A null key name deletes the section together with its keys.
  return WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file.c_str()) != 0;
}

namespace {

// Runs a profile call that lists names as zero-ended strings ended by one more zero, with a
// buffer that grows while the call fills it (it then returns the size less 2).
std::vector<std::string> ProfileNames(const std::function<DWORD(char*, DWORD)>& call) {
  // Ends the doubling after 15 tries, from 4096 bytes to 64 MiB; if the last is still too small,
  // the result is an empty list.
  constexpr size_t kMaxBytes = 64 * 1024 * 1024;
  std::vector<std::string> names;
  for (size_t size = 4096; size <= kMaxBytes; size *= 2) {
    std::string buffer(size, '\0');
    const DWORD length = call(buffer.data(), static_cast<DWORD>(size));
    // With 4096 bytes, a length of 4094 means a cut list and leads to a try with 8192. A list that
    // happens to fit with exactly that length is read again too, at the cost of one more call.
    if (length + 2 >= size) continue;
    // With "Name\0Key\0\0" and a length of 9, start 0 gives "Name", start 5 gives "Key" and start
    // 9 ends the loop.
    for (size_t start = 0; start < length;) {
      const size_t end = buffer.find('\0', start);
      // An empty entry is the zero that closes the list, not a name.
      if (end == start || end == std::string::npos) break;
      names.push_back(buffer.substr(start, end - start));
      start = end + 1;
    }
    break;
  }
  return names;
}

}  // namespace

FileTransfer Win32FileSystem::CopyWithProgress(const std::string& source, const std::string& target,
                                               const TransferProgress& progress) {
  // kernel32 is loaded for the call, so that the function is looked up anew each time.
  const CallLibrary kernel("kernel32.dll");
  const auto copy = kernel.Get<CopyFileExFunction>("CopyFileExA");
  // The default result says that the function is not available, as opposed to true with a code for
  // a transfer that was tried.
  if (copy == nullptr) return {};
  // The context is a pointer to non-const, so the const callback is copied. The copy outlives the
  // transfer, because the call returns only when that has ended.
  TransferProgress callback = progress;
  // COPY_FILE_RESTARTABLE makes the system keep track of the progress in the target, so that a
  // failed copy can be taken up again later.
  return {true, ErrorOf(copy(source.c_str(), target.c_str(), TransferProgressRoutine, &callback,
                             nullptr, COPY_FILE_RESTARTABLE))};
}

FileTransfer Win32FileSystem::MoveWithProgress(const std::string& source, const std::string& target,
                                               const TransferProgress& progress) {
  // kernel32 is loaded for the call, so that the function is looked up anew each time.
  const CallLibrary kernel("kernel32.dll");
  const auto move = kernel.Get<MoveFileWithProgressFunction>("MoveFileWithProgressA");
  if (move == nullptr) return {};
  TransferProgress callback = progress;
  // The move may cross volumes by copying, but an existing target makes it fail, since no replace
  // flag is given.
  return {true, ErrorOf(move(source.c_str(), target.c_str(), TransferProgressRoutine, &callback,
                             MOVEFILE_COPY_ALLOWED))};
}

uint32_t Win32FileSystem::CopyFilePlain(const std::string& source, const std::string& target) {
  return ErrorOf(CopyFileA(source.c_str(), target.c_str(), FALSE));
}

uint32_t Win32FileSystem::MoveFilePlain(const std::string& source, const std::string& target) {
  return ErrorOf(MoveFileA(source.c_str(), target.c_str()));
}

// CreateFolderTree gives only a bool, so after a failure the full path is tried once more for its
// error code. Should that try succeed, 0 is the right answer after all.
uint32_t Win32FileSystem::CreateFolderTreeCode(const std::string& path) {
  if (CreateFolderTree(path)) return 0;
  // The deepest level tells why the tree could not be made.
  return ErrorOf(CreateDirectoryA(path.c_str(), nullptr));
}

// Joins the two halves into one FILETIME number, which counts 100-nanosecond steps since 1601 in
// UTC. It works for folders too.
std::optional<uint64_t> Win32FileSystem::LastWriteTime(const std::string& path) {
  const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = FileData(path);
  if (!data) return std::nullopt;
  return (static_cast<uint64_t>(data->ftLastWriteTime.dwHighDateTime) << 32) |
         data->ftLastWriteTime.dwLowDateTime;
}

std::optional<uint64_t> Win32FileSystem::FileSize(const std::string& path) {
  const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = FileData(path);
  // A folder has no meaningful size field, so it gives nullopt like a missing file.
  if (!data || (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  // The cast comes before the shift, because a 32-bit value cannot be shifted by 32. A high half
  // of 1 and a low half of 5 give 4294967301.
  return (static_cast<uint64_t>(data->nFileSizeHigh) << 32) | data->nFileSizeLow;
}

std::vector<std::string> Win32FileSystem::IniSectionNames(const std::string& file) {
  return ProfileNames([&](char* buffer, DWORD size) {
    return GetPrivateProfileSectionNamesA(buffer, size, file.c_str());
  });
}

std::vector<std::string> Win32FileSystem::IniKeyNames(const std::string& file,
                                                      const std::string& section) {
  return ProfileNames([&](char* buffer, DWORD size) {
    // A null key name asks for the list of keys instead of one value.
    return GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer, size, file.c_str());
  });
}

// Without flags this is a plain rename: it fails if the target exists, and a folder cannot go to
// another volume.
bool Win32FileSystem::MoveFolder(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), 0) != 0;
}

// Opens the file so that writing goes on at byte size, and cuts off what follows. With 100 bytes
// on disk and a size of 60, bytes 60 to 99 go and the next Write lands at 60. A size of 0 starts
// from nothing.
std::unique_ptr<WritableFile> Win32FileSystem::OpenForWriting(const std::string& path,
                                                              uint64_t size) {
  Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return nullptr;
  LARGE_INTEGER length{};
  // A shorter file lacks bytes that the caller counts on, and extending it would fill the gap with
  // undefined content.
  if (!GetFileSizeEx(file.get(), &length) || static_cast<uint64_t>(length.QuadPart) < size) {
    return nullptr;
  }
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(size);
  // SetEndOfFile cuts at the current file pointer, so the seek must come first; it also sets the
  // place for the first Write.
  if (!SetFilePointerEx(file.get(), position, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get())) {
    return nullptr;
  }
  return std::make_unique<Win32WritableFile>(std::move(file));
}

// CREATE_NEW turns an existing file into a failure, so unlike WriteFile this cannot overwrite
// anything.
bool Win32FileSystem::WriteNewFile(const std::string& path, std::string_view bytes) {
  Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid() && WriteAll(file.get(), bytes);
}

}  // namespace platform
