#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Attribute bits of a file or folder, as Windows reports them.
inline constexpr uint32_t kFileAttributeReadOnly = 0x01;
inline constexpr uint32_t kFileAttributeHidden = 0x02;
inline constexpr uint32_t kFileAttributeSystem = 0x04;
inline constexpr uint32_t kFileAttributeDirectory = 0x10;
inline constexpr uint32_t kFileAttributeArchive = 0x20;
inline constexpr uint32_t kFileAttributeNormal = 0x80;
inline constexpr uint32_t kFileAttributeReparsePoint = 0x400;

// One entry of a folder search: its name (no folder) and attribute bits.
struct FoundEntry {
  std::string name;
  uint32_t attributes = 0;
};
struct FoundEntryWide {
  std::u16string name;
  uint32_t attributes = 0;
};

// Kinds of drive, as Windows reports them.
inline constexpr int kDriveUnknown = 0;
inline constexpr int kDriveNoRootDir = 1;
inline constexpr int kDriveRemovable = 2;
inline constexpr int kDriveFixed = 3;
inline constexpr int kDriveRemote = 4;
inline constexpr int kDriveCdRom = 5;
inline constexpr int kDriveRamDisk = 6;

// The progress of a copy or move: bytes transferred so far of `total`. False cancels it.
using TransferProgress = std::function<bool(uint64_t transferred, uint64_t total)>;

// How a copy or move with progress ended: whether the system has the function at all, and 0 or
// the system's error code.
struct FileTransfer {
  bool available = false;
  uint32_t error = 0;
};

// A lock that marks a running setup; released when destroyed, and by the system when the
// process ends in any way.
class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
};

// One attempt to take an instance lock: the lock, or the system's error code.
struct InstanceLockAttempt {
  std::unique_ptr<InstanceLock> lock;
  uint32_t error = 0;
};

// A file opened for reading only; closed when destroyed.
class ReadOnlyFile {
 public:
  virtual ~ReadOnlyFile() = default;
  // Up to `size` bytes from the current position on: empty at the end of the file, nullopt when
  // reading fails.
  virtual std::optional<std::string> Read(size_t size) = 0;
  // Moves the position `count` bytes on without reading them (past the end, later reads find
  // nothing). False when that fails.
  virtual bool Skip(uint64_t count) = 0;
};

// A file opened for writing; closed when destroyed.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Writes the bytes at the current position. False when that fails.
  virtual bool Write(std::string_view bytes) = 0;
};

// Files and folders as the setup engine sees them. Paths are ANSI byte strings; the `Wide` forms
// take UTF-16, which the console program uses for its UTF-8 paths.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Reads a whole file while denying writes to others. nullopt when it cannot be opened or read.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  // Creates (or truncates) the file and writes the bytes. False when that fails.
  virtual bool WriteFile(const std::string& path, std::string_view bytes) = 0;
  // Writes the bytes at the end of an existing file, letting others read and write it meanwhile.
  // False when the file does not exist or cannot be written.
  virtual bool AppendFile(const std::string& path, std::string_view bytes) = 0;
  // The attribute bits of a file or folder; nullopt when there is none or it cannot be queried.
  virtual std::optional<uint32_t> Attributes(const std::string& path) = 0;
  // Creates the folder with every missing parent. True when the folder exists afterwards.
  virtual bool CreateFolderTree(const std::string& path) = 0;
  // Makes the process's file calls take ANSI rather than OEM code-page names.
  virtual void SetFileApisToAnsi() = 0;

  // The entries matching `pattern` (folder, "\" and a mask with * and ?), in the order the system
  // finds them, "." and ".." included when the mask matches them. Empty when nothing matches.
  virtual std::vector<FoundEntry> Find(const std::string& pattern) = 0;
  virtual std::vector<FoundEntryWide> FindWide(const std::u16string& pattern) = 0;
  virtual std::optional<uint32_t> AttributesWide(const std::u16string& path) = 0;
  // The wide forms of CreateFolderTree, CopyFileReplacing, RemoveFile, RemoveFolder and
  // SetAttributes, and a move that replaces an existing file (not a read-only one) and moves to
  // another volume by copying: for names outside the ANSI code page.
  virtual bool CreateFolderTreeWide(const std::u16string& path) = 0;
  virtual bool CopyFileWide(const std::u16string& source, const std::u16string& target) = 0;
  virtual bool MoveFileWide(const std::u16string& source, const std::u16string& target) = 0;
  virtual bool RemoveFileWide(const std::u16string& path) = 0;
  virtual bool RemoveFolderWide(const std::u16string& path) = 0;
  virtual bool SetAttributesWide(const std::u16string& path, uint32_t attributes) = 0;
  virtual bool SetAttributes(const std::string& path, uint32_t attributes) = 0;
  virtual bool RemoveFile(const std::string& path) = 0;
  // Renames a file over another, replacing it: in one folder the target then holds either its
  // old or all of its new bytes, never a part.
  virtual bool MoveFileReplacing(const std::string& from, const std::string& to) = 0;
  // Removes an empty folder.
  virtual bool RemoveFolder(const std::string& path) = 0;
  // The 8.3 short form of an existing path (ANSI, or wide given as ANSI text); nullopt on failure.
  virtual std::optional<std::string> ShortPath(const std::string& path) = 0;
  virtual std::optional<std::string> ShortPathWide(const std::u16string& path) = 0;
  // The long form of a wide path; nullopt when the system lacks the function or the call fails.
  virtual std::optional<std::u16string> LongPathWide(const std::u16string& path) = 0;
  // Bytes free for the calling user on a drive ("C:"); nullopt when the query fails.
  virtual std::optional<uint64_t> FreeBytesForCaller(const std::string& drive) = 0;
  // Total size in bytes of a drive ("C:"); nullopt when the query fails.
  virtual std::optional<uint64_t> TotalBytes(const std::string& drive) = 0;
  // Records that the file is to be deleted when Windows restarts (NT family).
  virtual bool DeleteOnRestart(const std::string& path) = 0;
  // Records that the file is to be moved over `to` (replacing it) when Windows restarts (NT
  // family).
  virtual bool MoveOnRestart(const std::string& from, const std::string& to) = 0;
  // Writes one value of an INI file.
  virtual bool WriteIniValue(const std::string& file, const std::string& section,
                             const std::string& name, const std::string& value) = 0;
  // Switches NTFS compression (LZNT1) of a file or folder on or off.
  virtual bool SetCompression(const std::string& path, bool on) = 0;

  // WOW64 file-system redirection of the calling thread. The switch exists only where the
  // system has it; disabling gives the previous value to revert to.
  virtual bool HasRedirectionSwitch() = 0;
  virtual std::optional<uintptr_t> DisableRedirection() = 0;
  virtual bool RevertRedirection(uintptr_t previous) = 0;
  // The kind of drive that holds `path` (one of the kDrive values); the drive is taken from the
  // path's start ("C:\", "\\\\server\\share\\").
  virtual int DriveType(const std::string& path) = 0;
  // The temporary folder as the system gives it (GetTempPath).
  virtual std::string TempPath() = 0;
  // Creates one folder whose parent exists, so that two processes never both succeed for one
  // name: 0, or the system's error code (kErrorAlreadyExists when anything has that name,
  // kErrorPathNotFound when the parent is missing).
  virtual uint32_t CreateNewFolderCode(const std::string& path) = 0;
  // Creates an empty file: 0, or the system's error code (kErrorFileExists when anything has
  // that name, kErrorPathNotFound when the folder is missing; kErrorAccessDenied also while
  // another process's file of that name is being deleted).
  virtual uint32_t CreateNewFileCode(const std::string& path) = 0;
  // Copies a file, replacing the target. False on failure.
  virtual bool CopyFileReplacing(const std::string& source, const std::string& target) = 0;
  // Takes the lock file `path` for this process alone; the file goes away with the lock. No lock
  // but kErrorSharingViolation while another running process holds it, kErrorAccessDenied while
  // the file of a lock just released is still being deleted (something else still has it open)
  // or the file cannot be opened at all; a file a crashed process left behind does not block.
  virtual InstanceLockAttempt LockInstance(const std::string& path) = 0;
  // Opens an existing file for reading only; others may read and write it meanwhile. nullptr
  // when it cannot be opened.
  virtual std::unique_ptr<ReadOnlyFile> OpenForReading(const std::string& path) = 0;
  // A value of an INI file as the system's profile functions read it: `default_value` (less
  // trailing blanks) when the file, the section or the key is missing, and at most
  // `buffer_size` - 1 bytes.
  virtual std::string ReadIniValue(const std::string& file, const std::string& section,
                                   const std::string& key, const std::string& default_value,
                                   size_t buffer_size) = 0;
  // Renames a folder with its contents to a name in the same volume that does not exist yet.
  virtual bool MoveFolder(const std::string& from, const std::string& to) = 0;

  // Copies a file over the target (restartable), reporting its progress; the system's function
  // is looked up at each call.
  virtual FileTransfer CopyWithProgress(const std::string& source, const std::string& target,
                                        const TransferProgress& progress) = 0;
  // Moves a file (copying it when the target lies on another drive), reporting its progress.
  virtual FileTransfer MoveWithProgress(const std::string& source, const std::string& target,
                                        const TransferProgress& progress) = 0;
  // The plain calls: a copy that replaces the target, a move that does not; 0 or the system's
  // error code.
  virtual uint32_t CopyFilePlain(const std::string& source, const std::string& target) = 0;
  virtual uint32_t MoveFilePlain(const std::string& source, const std::string& target) = 0;
  // Creates the folder with every missing parent: 0, or the system's error code.
  virtual uint32_t CreateFolderTreeCode(const std::string& path) = 0;
  // The last modification time of a file (100 ns units since 1601, UTC); nullopt when it cannot
  // be read.
  virtual std::optional<uint64_t> LastWriteTime(const std::string& path) = 0;
  // The size of a file in bytes; nullopt when it cannot be read.
  virtual std::optional<uint64_t> FileSize(const std::string& path) = 0;
  // Removes one key of an INI file, or a whole section with its keys. True also when there was
  // nothing to remove; false when the file cannot be written.
  virtual bool DeleteIniValue(const std::string& file, const std::string& section,
                              const std::string& key) = 0;
  virtual bool DeleteIniSection(const std::string& file, const std::string& section) = 0;
  // The names of an INI file's sections, or of one section's keys, as the system's profile
  // functions list them; empty when the file or the section is missing.
  virtual std::vector<std::string> IniSectionNames(const std::string& file) = 0;
  virtual std::vector<std::string> IniKeyNames(const std::string& file,
                                               const std::string& section) = 0;
  // Opens a file for writing (created when missing; others may read it meanwhile), cut to
  // `size` bytes and positioned there. nullptr when it cannot be opened or is shorter than
  // `size`.
  virtual std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, uint64_t size) = 0;
  // Creates the file, which must not exist yet, and writes `bytes` into it through the one
  // handle that created it. False when it exists or cannot be made or written.
  virtual bool WriteNewFile(const std::string& path, std::string_view bytes) = 0;
};

}  // namespace platform
