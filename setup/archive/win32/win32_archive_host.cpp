/*
 * Gives the archive library its files through the Windows API. Archive and target paths arrive in
 * the ANSI code page, while entry paths are UTF-16 and go to the wide calls, so names outside the
 * code page are kept. Sources and output files own their handles, and an output file that is
 * destroyed before Commit is deleted. Failing to open an archive gives a null pointer; later
 * failures throw ArchiveError.
 */
#include "setup/archive/win32/win32_archive_host.h"

#include <windows.h>

#include "setup/archive/byte_stream.h"

namespace qex::archive {

namespace {

// The attributes taken over from an archive entry; other bits, such as the directory flag, are
// masked out.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// wchar_t has 16 bits on Windows, so the units are copied one to one and surrogate pairs stay
// intact.
std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// Converts in two calls, the first for the length and the second for the text. Empty text returns
// early because the API treats a length of 0 as an error. With an explicit length no terminator is
// written.
std::wstring AnsiToWide(std::string_view text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// Splits the value into halves: 0x0000000500000007 becomes low 7 and high 5.
FILETIME ToFileTime(uint64_t value) {
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// Owns the handle and closes it once; copying is deleted because two owners would close it twice.
class FileSource : public ArchiveSource {
 public:
  FileSource(HANDLE file, uint64_t size) : file_(file), size_(size) {}
  ~FileSource() override { CloseHandle(file_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  uint64_t Size() const override { return size_; }

  void ReadAt(uint64_t offset, uint8_t* buffer, size_t size) override {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file_, position, nullptr, FILE_BEGIN)) Fail();
    while (size > 0) {
      // ReadFile takes a 32-bit count, so large reads go in parts of at most 1 GiB; 3 GiB take at
      // least three passes.
      const DWORD part = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
      DWORD read = 0;
      // Success with zero bytes means the end of the file. It has to fail here, or the loop would
      // never finish.
      if (!ReadFile(file_, buffer, part, &read, nullptr) || read == 0) Fail();
      buffer += read;
      size -= read;
    }
  }

 private:
  [[noreturn]] static void Fail() {
    throw ArchiveError(ArchiveFault::kReadError, "cannot read the archive");
  }

  HANDLE file_;
  uint64_t size_;
};

// Holds an open output file until Commit. INVALID_HANDLE_VALUE in `file_` marks it as finished,
// which tells the destructor to leave the file alone.
class Win32OutFile : public OutFile {
 public:
  Win32OutFile(std::wstring path, HANDLE file) : path_(std::move(path)), file_(file) {}
  ~Win32OutFile() override {
    if (file_ == INVALID_HANDLE_VALUE) return;
    // The file was opened without sharing, so it can be deleted only after this handle is closed.
    CloseHandle(file_);
    DeleteFileW(path_.c_str());
  }
  Win32OutFile(const Win32OutFile&) = delete;
  Win32OutFile& operator=(const Win32OutFile&) = delete;

  void Write(std::span<const uint8_t> bytes) override {
    const uint8_t* data = bytes.data();
    size_t size = bytes.size();
    while (size > 0) {
      const DWORD part = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
      DWORD written = 0;
      // A write that succeeds with zero bytes is an error too, as the loop would make no progress.
      if (!WriteFile(file_, data, part, &written, nullptr) || written == 0) {
        throw ArchiveError(ArchiveFault::kWriteError, "cannot write a file");
      }
      data += written;
      size -= written;
    }
  }

  void Commit(std::optional<uint64_t> modification_time,
              std::optional<uint32_t> attributes) override {
    if (modification_time) {
      // The time needs the open handle and comes after the last write, which would otherwise
      // change it again. A failure to set it is ignored.
      const FILETIME time = ToFileTime(*modification_time);
      SetFileTime(file_, nullptr, nullptr, &time);
    }
    const bool closed = CloseHandle(file_) != 0;
    // Cleared even if closing failed, so the destructor does not close the handle a second time.
    // It will not delete the file either, which is why that happens here before the throw.
    file_ = INVALID_HANDLE_VALUE;
    if (!closed) {
      DeleteFileW(path_.c_str());
      throw ArchiveError(ArchiveFault::kWriteError, "cannot write a file");
    }
    // A file made anew has the archive attribute already: setting it again would cost an open.
    if (attributes && (*attributes & kKeptAttributes & ~DWORD{FILE_ATTRIBUTE_ARCHIVE}) != 0) {
      // Done by path after closing. An entry with only the archive bit (0x20) skips this call,
      // while 0x21 sets read-only and archive together.
      SetFileAttributesW(path_.c_str(), *attributes & kKeptAttributes);
    }
  }

 private:
  std::wstring path_;
  HANDLE file_;
};

class Win32Target : public ExtractTarget {
 public:
  // Trailing separators are cut because Full puts a backslash before each component: `C:\out\` is
  // kept as `C:\out`.
  explicit Win32Target(std::wstring root) : root_(std::move(root)) {
    while (!root_.empty() && (root_.back() == L'\\' || root_.back() == L'/')) root_.pop_back();
  }

  std::optional<ExistingFile> Existing(const EntryPath& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A missing path and a folder give the same answer: there is no file that could be
    // overwritten.
    if (!GetFileAttributesExW(Full(path, path.size()).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return std::nullopt;
    }
    return ExistingFile{
        .size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
        .modification_time = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                             data.ftLastWriteTime.dwLowDateTime,
        .attributes = data.dwFileAttributes,
    };
  }

  void CreateFolder(const EntryPath& path, std::optional<uint32_t> attributes) override {
    // The folder has to exist before its attributes can be set; parents made on the way keep their
    // defaults.
    CreateFolders(path, path.size());
    if (attributes && (*attributes & kKeptAttributes) != 0) {
      SetFileAttributesW(Full(path, path.size()).c_str(),
                         (*attributes & kKeptAttributes) | FILE_ATTRIBUTE_DIRECTORY);
    }
  }

  std::unique_ptr<OutFile> CreateOutFile(const EntryPath& path) override {
    // Makes all but the last component, which is the file itself. The path must have at least one
    // component, since size() - 1 would wrap on an empty one.
    CreateFolders(path, path.size() - 1);
    const std::wstring full = Full(path, path.size());
    const auto create = [&full] {
      // CREATE_ALWAYS empties a file that exists already, and the share mode of 0 keeps others
      // from opening it while it is written.
      return CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE file = create();
    // A read-only, hidden or system file being replaced refuses to open until it is plain.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED &&
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL)) {
      // Tried once more only if access was denied and the attributes could be reset; GetLastError
      // is read before another API call can change it.
      file = create();
    }
    if (file == INVALID_HANDLE_VALUE) {
      throw ArchiveError(ArchiveFault::kWriteError, "cannot create a file");
    }
    // From here on the object owns the handle and removes the file unless it is committed.
    return std::make_unique<Win32OutFile>(full, file);
  }

 private:
  // The target folder joined with the first `count` components.
  std::wstring Full(const EntryPath& path, size_t count) const {
    std::wstring full = root_;
    // With root `C:\out` and the components sub and a.txt, a count of 1 gives `C:\out\sub`; a
    // count of 0 gives the root alone.
    for (size_t i = 0; i < count; ++i) full += L'\\' + Wide(path[i]);
    return full;
  }

  // The target folder and the first `count` components, each made when missing.
  void CreateFolders(const EntryPath& path, size_t count) {
    std::wstring folder;
    size_t start = 0;
    // Make the target folder itself, parent by parent (a drive or share root exists).
    while ((start = root_.find(L'\\', start + 1)) != std::wstring::npos) {
      // Results are ignored since most parents exist. For `C:\a\b` this tries `C:` and `C:\a`, and
      // the call after the loop makes the full path. If the root could not be made, creating
      // something below it fails.
      CreateDirectoryW(root_.substr(0, start).c_str(), nullptr);
    }
    CreateDirectoryW(root_.c_str(), nullptr);
    for (size_t i = 1; i <= count; ++i) {
      folder = Full(path, i);
      // ERROR_ALREADY_EXISTS is also what a file of that name gives, so it does not prove that
      // there is a folder.
      if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        throw ArchiveError(ArchiveFault::kWriteError, "cannot create a folder");
      }
    }
    if (count > 0) {
      // Settles that for the deepest component. A file in place of an earlier one has already made
      // the next CreateDirectoryW fail.
      const DWORD attributes = GetFileAttributesW(folder.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        throw ArchiveError(ArchiveFault::kWriteError, "a file is in the way of a folder");
      }
    }
  }

  std::wstring root_;
};

}  // namespace

std::unique_ptr<ArchiveSource> Win32ArchiveHost::OpenArchive(const std::string& path) {
  // Other readers are let in, but nobody can open the archive for writing while it is held open.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) {
    // No FileSource owns the handle yet, so it has to be closed by hand on this path.
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<FileSource>(file, static_cast<uint64_t>(size.QuadPart));
}

std::unique_ptr<ExtractTarget> Win32ArchiveHost::OpenTarget(const std::string& folder) {
  std::wstring root = AnsiToWide(folder);
  for (wchar_t& c : root) {
    // CreateFolders splits the root at backslashes only, so forward slashes are converted first.
    if (c == L'/') c = L'\\';
  }
  return std::make_unique<Win32Target>(std::move(root));
}

std::string Win32ArchiveHost::ToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const std::wstring wide = Wide(text);
  // Sizes and then fills, like AnsiToWide. Characters that the code page lacks are replaced by the
  // system's default character or a similar one, so the result may not convert back to the same
  // text.
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), length,
                      nullptr, nullptr);
  return ansi;
}

std::u16string Win32ArchiveHost::FromAnsi(std::string_view text) {
  const std::wstring wide = AnsiToWide(text);
  // Copies the 16-bit units back unchanged, the reverse of Wide.
  return std::u16string(wide.begin(), wide.end());
}

}  // namespace qex::archive
