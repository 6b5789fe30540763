#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace platform {

// Files and folders held in memory. Paths are compared as given (a folder also without its
// trailing backslash); tests inject failures by path. Like Windows, a read-only file is not
// deleted, a folder is removed only when empty, and a reparse point (a folder whose attributes
// have the reparse bit) is removed as a link, leaving what lies below it.
class FakeFileSystem : public FileSystem {
 public:
  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFile(const std::string& path, std::string_view bytes) override;
  bool AppendFile(const std::string& path, std::string_view bytes) override;
  std::optional<uint32_t> Attributes(const std::string& path) override;
  bool CreateFolderTree(const std::string& path) override;
  void SetFileApisToAnsi() override { ++ansi_switches; }
  std::vector<FoundEntry> Find(const std::string& pattern) override;
  std::vector<FoundEntryWide> FindWide(const std::u16string& pattern) override;
  std::optional<uint32_t> AttributesWide(const std::u16string& path) override;
  // The wide calls act on the files of the wide path's Latin-1 bytes.
  bool CreateFolderTreeWide(const std::u16string& path) override;
  bool CopyFileWide(const std::u16string& source, const std::u16string& target) override;
  bool MoveFileWide(const std::u16string& source, const std::u16string& target) override;
  bool RemoveFileWide(const std::u16string& path) override;
  bool SetAttributesWide(const std::u16string& path, uint32_t attributes) override;
  bool RemoveFolderWide(const std::u16string& path) override;
  bool SetAttributes(const std::string& path, uint32_t attributes) override;
  bool RemoveFile(const std::string& path) override;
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
  bool HasRedirectionSwitch() override { return redirection_switch; }
  std::optional<uintptr_t> DisableRedirection() override;
  bool RevertRedirection(uintptr_t previous) override;

  // Whether redirection is off for the calling thread.
  bool RedirectionOff();
  int DriveType(const std::string& path) override;
  std::string TempPath() override { return temp_path; }
  // Answer as Windows does; `create_errors` come first.
  uint32_t CreateNewFolderCode(const std::string& path) override;
  uint32_t CreateNewFileCode(const std::string& path) override;
  bool CopyFileReplacing(const std::string& source, const std::string& target) override;
  // Instance locks are shared by every run that uses the same object, as by the processes of
  // one machine; `create_errors` come first, a held lock answers kErrorSharingViolation.
  InstanceLockAttempt LockInstance(const std::string& path) override;
  // Reads the file's bytes as they are at each read; a file removed meanwhile fails to read.
  std::unique_ptr<ReadOnlyFile> OpenForReading(const std::string& path) override;
  bool MoveFolder(const std::string& from, const std::string& to) override;
  // Reads the INI text held in `files` (not `ini_values`) by the rules of the system's profile
  // functions: lines end at CR LF, LF or CR; sections and keys match without regard to ASCII
  // case, the first section of a name and its first key win (a key without "=" has no value);
  // blanks around lines, keys and values and around the names asked for are trimmed (not inside
  // a section's brackets), and a value in matching single or double quotes loses them; a file
  // name without a folder lies in `windows_folder`.
  std::string ReadIniValue(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& default_value,
                           size_t buffer_size) override;
  // Copies and moves report their progress in steps of `transfer_step` bytes; the target keeps
  // the source's modification time and attributes (a copy) as on Windows.
  FileTransfer CopyWithProgress(const std::string& source, const std::string& target,
                                const TransferProgress& progress) override;
  FileTransfer MoveWithProgress(const std::string& source, const std::string& target,
                                const TransferProgress& progress) override;
  uint32_t CopyFilePlain(const std::string& source, const std::string& target) override;
  uint32_t MoveFilePlain(const std::string& source, const std::string& target) override;
  uint32_t CreateFolderTreeCode(const std::string& path) override;
  std::optional<uint64_t> LastWriteTime(const std::string& path) override;
  std::optional<uint64_t> FileSize(const std::string& path) override;
  // The INI edits change the file's text in `files` as the profile functions would (a file name
  // without a folder lies in `windows_folder`); they do not check that the folder exists.
  bool DeleteIniValue(const std::string& file, const std::string& section,
                      const std::string& key) override;
  bool DeleteIniSection(const std::string& file, const std::string& section) override;
  std::vector<std::string> IniSectionNames(const std::string& file) override;
  std::vector<std::string> IniKeyNames(const std::string& file,
                                       const std::string& section) override;
  // Writes go into `files` at once; a path in `failing_paths` cannot be opened, and the writes
  // to a path in `failing_writes` fail.
  std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, uint64_t size) override;

  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  // Attributes of a file other than the default "archive", or of a folder besides its folder bit.
  std::map<std::string, uint32_t> file_attributes;
  std::set<std::string> failing_paths;
  // Codes that the next creates of a path (CreateNewFolderCode, CreateNewFileCode; a folder
  // without its trailing backslash) answer, one a call, before they act as usual: what another
  // process that makes or removes an entry of that name meanwhile makes them answer.
  std::map<std::string, std::deque<uint32_t>> create_errors;
  // Files that exist but cannot be opened for reading.
  std::set<std::string> unreadable_paths;
  // Files in use: they are not deleted, but they can be renamed (the use follows the name).
  std::set<std::string> locked_paths;
  int ansi_switches = 0;
  // The ANSI code page lacks the characters above 0x7F: the ANSI search reports them as "?", as
  // Windows does for names outside the code page, and the ANSI moves and copies (MoveFilePlain,
  // CopyFilePlain, CopyFileReplacing) of a path with such a character fail; the wide calls still
  // see them.
  bool ansi_lacks_high_characters = false;
  // Short forms by path; a path without one is its own short form. Wide paths are looked up by
  // their own text first, then by their Latin-1 bytes.
  std::map<std::string, std::string> short_paths;
  std::map<std::u16string, std::string> wide_short_paths;
  // Long forms by path; an existing path without one is its own long form.
  std::map<std::u16string, std::u16string> long_paths;
  bool long_path_function = true;
  std::map<std::string, uint64_t> free_bytes;
  std::map<std::string, uint64_t> total_bytes;
  std::vector<std::string> deletes_on_restart;
  // Moves recorded for the restart: source and target.
  std::vector<std::pair<std::string, std::string>> moves_on_restart;
  // "file|section|name" -> value, for every WriteIniValue (which also changes the file's text).
  std::map<std::string, std::string> ini_values;
  std::map<std::string, bool> compressed;
  bool redirection_switch = true;
  // Files opened by OpenForReading and not closed yet.
  int open_read_files = 0;
  std::string windows_folder = "C:\\WINDOWS";
  int redirection_disables = 0;

  // Kind of each drive by its first letter (upper case); any other drive is fixed.
  std::map<char, int> drive_types;
  std::string temp_path = "C:\\TEMP\\";
  // Lock files held now.
  std::set<std::string> held_locks;
  // Modification times by path (a file without one has time 0).
  std::map<std::string, uint64_t> write_times;
  // The system has CopyFileExA and MoveFileWithProgressA.
  bool progress_functions = true;
  uint64_t transfer_step = 4;
  // Targets for which the calls with progress fail (access denied) while the plain calls work.
  std::set<std::string> progress_failing_paths;
  // Each copy or move made: "<copy|move> <with progress|plain> <source> -> <target>".
  std::vector<std::string> transfers;
  std::set<std::string> failing_writes;
  // Runs as each search begins, with its pattern, on the searching thread (a slow disc, ...).
  std::function<void(const std::string& pattern)> on_find;

  bool WriteNewFile(const std::string& path, std::string_view bytes) override;

 private:
  // Where the profile functions look for the INI file.
  std::string IniPath(const std::string& file) const;
  // A copy or move as the system makes it: 0 or the error code.
  uint32_t CopyBytes(const std::string& source, const std::string& target);
  uint32_t MoveBytes(const std::string& source, const std::string& target);
  // With ansi_lacks_high_characters: the path holds a character the ANSI calls cannot name.
  bool AnsiMisses(const std::string& path) const;

  // The next of `create_errors` for the path, taken from it; 0 when none is left.
  uint32_t ScriptedCreateError(const std::string& path);

  // FindWide searches through Find, which then keeps the names as they are.
  bool finding_wide_ = false;
  std::mutex redirection_lock_;
  std::map<std::thread::id, bool> redirection_off_;
};

}  // namespace platform
