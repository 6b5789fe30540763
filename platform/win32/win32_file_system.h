/*
 * Declares the Win32 implementation of the FileSystem interface. The class has no data members, so
 * its objects are interchangeable. What must last between calls lives elsewhere: in the returned
 * file and lock objects, in the value from DisableRedirection, or in settings of the thread,
 * process or system. Methods whose names end in Code or Plain return a Win32 error number, with 0
 * for success.
 */
#pragma once

#include "platform/file_system.h"

namespace platform {

class Win32FileSystem : public FileSystem {
 public:
  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFile(const std::string& path, std::string_view bytes) override;
  // Needs an existing file, while WriteFile and WriteNewFile create theirs.
  bool AppendFile(const std::string& path, std::string_view bytes) override;
  std::optional<uint32_t> Attributes(const std::string& path) override;
  bool CreateFolderTree(const std::string& path) override;
  bool CreateFolderTreeWide(const std::u16string& path) override;
  bool CopyFileWide(const std::u16string& source, const std::u16string& target) override;
  bool MoveFileWide(const std::u16string& source, const std::u16string& target) override;
  bool RemoveFileWide(const std::u16string& path) override;
  bool SetAttributesWide(const std::u16string& path, uint32_t attributes) override;
  bool RemoveFolderWide(const std::u16string& path) override;
  void SetFileApisToAnsi() override;
  std::vector<FoundEntry> Find(const std::string& pattern) override;
  std::vector<FoundEntryWide> FindWide(const std::u16string& pattern) override;
  std::optional<uint32_t> AttributesWide(const std::u16string& path) override;
  bool SetAttributes(const std::string& path, uint32_t attributes) override;
  bool RemoveFile(const std::string& path) override;
  // Stays on one volume; MoveFileWide may copy across volumes.
  bool MoveFileReplacing(const std::string& from, const std::string& to) override;
  bool RemoveFolder(const std::string& path) override;
  std::optional<std::string> ShortPath(const std::string& path) override;
  std::optional<std::string> ShortPathWide(const std::u16string& path) override;
  std::optional<std::u16string> LongPathWide(const std::u16string& path) override;
  std::optional<uint64_t> FreeBytesForCaller(const std::string& drive) override;
  std::optional<uint64_t> TotalBytes(const std::string& drive) override;
  bool DeleteOnRestart(const std::string& path) override;
  bool MoveOnRestart(const std::string& from, const std::string& to) override;
  bool WriteIniValue(const std::string& file, const std::string& section, const std::string& name,
                     const std::string& value) override;
  bool SetCompression(const std::string& path, bool on) override;
  bool HasRedirectionSwitch() override;
  // Each success has to be followed by RevertRedirection with the returned value, on the same
  // thread. Library loads on that thread are affected meanwhile, so the span between the two calls
  // should be short.
  std::optional<uintptr_t> DisableRedirection() override;
  bool RevertRedirection(uintptr_t previous) override;
  int DriveType(const std::string& path) override;
  std::string TempPath() override;
  uint32_t CreateNewFolderCode(const std::string& path) override;
  uint32_t CreateNewFileCode(const std::string& path) override;
  bool CopyFileReplacing(const std::string& source, const std::string& target) override;
  // The lock in the result must be kept alive for as long as the instance should count as running;
  // dropping the result releases it at once.
  InstanceLockAttempt LockInstance(const std::string& path) override;
  std::unique_ptr<ReadOnlyFile> OpenForReading(const std::string& path) override;
  bool MoveFolder(const std::string& from, const std::string& to) override;
  std::string ReadIniValue(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& default_value,
                           size_t buffer_size) override;
  // The callback runs during the call, gets the transferred bytes and then the total, and returns
  // false to cancel. An exception from it cancels the transfer and does not reach the caller.
  FileTransfer CopyWithProgress(const std::string& source, const std::string& target,
                                const TransferProgress& progress) override;
  FileTransfer MoveWithProgress(const std::string& source, const std::string& target,
                                const TransferProgress& progress) override;
  uint32_t CopyFilePlain(const std::string& source, const std::string& target) override;
  uint32_t MoveFilePlain(const std::string& source, const std::string& target) override;
  uint32_t CreateFolderTreeCode(const std::string& path) override;
  std::optional<uint64_t> LastWriteTime(const std::string& path) override;
  std::optional<uint64_t> FileSize(const std::string& path) override;
  bool DeleteIniValue(const std::string& file, const std::string& section,
                      const std::string& key) override;
  bool DeleteIniSection(const std::string& file, const std::string& section) override;
  std::vector<std::string> IniSectionNames(const std::string& file) override;
  std::vector<std::string> IniKeyNames(const std::string& file,
                                       const std::string& section) override;
  // The size is the length to keep, not a length to reserve: the file is cut to it, and a shorter
  // file gives null.
  std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, uint64_t size) override;
  bool WriteNewFile(const std::string& path, std::string_view bytes) override;
};

}  // namespace platform
