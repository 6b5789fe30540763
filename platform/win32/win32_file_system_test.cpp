/*
 * Runs Win32FileSystem against the real file system, registry and profile functions, with its
 * files in the temporary folder. Each test builds its own object and files, so the order of the
 * tests does not matter. The two restart tests add entries to a machine-wide registry list; they
 * need rights to change it and take their entries out again through the helpers at the top.
 * Expected results are checked partly through the class itself and partly through direct system
 * calls.
 */
#include "platform/win32/win32_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>
// The seam's method, not the system's ANSI/wide name switch.
#undef MoveFileWithProgress

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/error_codes.h"
#include "platform/win32/handle.h"
#include "platform/win32/testing/win32_test_support.h"

namespace platform {
namespace {

// GetTempPathA ends its result with a backslash, so the name can follow directly.
std::string TempPath(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name;
}

// With an input length of -1 the returned count includes the closing zero, hence the length - 1:
// "ab" gives 3 and a string of 2. A failed conversion returns 0 and gives an empty string.
std::u16string AsUtf16ForTest(const std::string& ansi) {
  wchar_t wide[MAX_PATH * 2];
  int length = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide, MAX_PATH * 2);
  return std::u16string(wide, wide + (length > 0 ? length - 1 : 0));
}

constexpr char kSessionManager[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";

// Returns the whole multi-string value with its inner zeros, as pairs of source and target. A
// missing value and a key that cannot be opened both give an empty string.
std::u16string PendingFileRenameOperations() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE, &key) != 0) return {};
  DWORD size = 0;
  std::u16string value;
  // The first call has no buffer and only asks for the size. That is in bytes, so half of it is
  // the number of UTF-16 units.
  if (RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, nullptr, &size) ==
      0) {
    value.resize(size / 2);
    RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr,
                     reinterpret_cast<BYTE*>(value.data()), &size);
  }
  RegCloseKey(key);
  return value;
}

// Takes the test's own entry (source and empty target) out of the list again.
void RemovePendingFileRenameOperation(const std::u16string& file) {
  std::u16string value = PendingFileRenameOperations();
  size_t at = value.find(file);
  if (at == std::u16string::npos) return;
  // Goes back to the zero before the match, because the stored source has a prefix in front of the
  // path that must go with it.
  size_t start = value.rfind(u'\0', at);
  start = start == std::u16string::npos ? 0 : start + 1;
  size_t source_end = value.find(u'\0', at);
  // For a deletion the target is empty, so this is the very next zero; for a move it is the one
  // after the target path.
  size_t target_end = value.find(u'\0', source_end + 1);
  // In "a\0b\0xxf\0\0\0" a search for "f" matches at 6. Then start is 4, source_end 7 and
  // target_end 8, so five units go and "a\0b\0\0" stays.
  value.erase(start, target_end + 1 - start);
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &key) != 0) return;
  // Only closing zeros are left, so the value itself is deleted instead of being kept as an empty
  // list.
  if (value.find_first_not_of(u'\0') == std::u16string::npos) {
    RegDeleteValueW(key, L"PendingFileRenameOperations");
  } else {
    RegSetValueExW(key, L"PendingFileRenameOperations", 0, REG_MULTI_SZ,
                   reinterpret_cast<const BYTE*>(value.data()),
                   static_cast<DWORD>(value.size() * 2));
  }
  RegCloseKey(key);
}

TEST(Win32FileSystemTest, WritesAndReadsBytesExactly) {
  Win32FileSystem fs;
  const std::string path = TempPath("qex_fs_test.bin");
  // The length of 6 is given because the zero byte would otherwise end the text after "a". The
  // line end and the byte 0xFF show that nothing is translated as text.
  const std::string bytes("a\0b\r\n\xff", 6);
  ASSERT_TRUE(fs.WriteFile(path, bytes));
  EXPECT_EQ(fs.ReadFile(path), bytes);
  DeleteFileA(path.c_str());
}

TEST(Win32FileSystemTest, MovesAFileOverAnother) {
  Win32FileSystem fs;
  const std::string from = TempPath("qex_fs_move_from.txt");
  const std::string to = TempPath("qex_fs_move_to.txt");
  ASSERT_TRUE(fs.WriteFile(from, "new"));
  ASSERT_TRUE(fs.WriteFile(to, "old"));
  EXPECT_TRUE(fs.MoveFileReplacing(from, to));
  EXPECT_EQ(fs.ReadFile(to), "new");
  EXPECT_EQ(fs.Attributes(from), std::nullopt);
  // The source is gone after the first move, so the second has nothing to take.
  EXPECT_FALSE(fs.MoveFileReplacing(from, to));
  DeleteFileA(to.c_str());
}

TEST(Win32FileSystemTest, DeletesFilesAndTellsDriveKinds) {
  Win32FileSystem fs;
  const std::string path = TempPath("qex_fs_delete.txt");
  ASSERT_TRUE(fs.WriteFile(path, "x"));
  EXPECT_TRUE(fs.RemoveFile(path));
  EXPECT_EQ(fs.Attributes(path), std::nullopt);
  EXPECT_FALSE(fs.RemoveFile(path));

  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  // This expects Windows on a fixed drive. The folder with and without a closing backslash must
  // lead to the same root.
  EXPECT_EQ(fs.DriveType(std::string(windows) + "\\"), kDriveFixed);
  EXPECT_EQ(fs.DriveType(windows), kDriveFixed);
  EXPECT_EQ(fs.DriveType("relative\\path"), kDriveNoRootDir);
}

TEST(Win32FileSystemTest, MissingFileGivesNothing) {
  Win32FileSystem fs;
  EXPECT_EQ(fs.ReadFile(TempPath("qex_no_such_file.bin")), std::nullopt);
}

TEST(Win32FileSystemTest, FoldersAttributesAndAppending) {
  Win32FileSystem fs;
  const std::string root = TempPath("qex_fs_tree");
  // The closing backslash makes CreateFolderTree strip a separator before it starts.
  const std::string deep = root + "\\x\\y\\";
  const std::string file = deep + "f.txt";
  ASSERT_TRUE(fs.CreateFolderTree(deep));
  EXPECT_TRUE(fs.CreateFolderTree(deep));  // already there
  auto folder = fs.Attributes(deep);
  ASSERT_TRUE(folder.has_value());
  EXPECT_NE(*folder & kFileAttributeDirectory, 0u);

  EXPECT_FALSE(fs.AppendFile(file, "x"));  // appending needs the file
  EXPECT_EQ(fs.Attributes(file), std::nullopt);
  ASSERT_TRUE(fs.WriteFile(file, "a"));
  ASSERT_TRUE(fs.AppendFile(file, "bc"));
  EXPECT_EQ(fs.ReadFile(file), "abc");
  auto attributes = fs.Attributes(file);
  ASSERT_TRUE(attributes.has_value());
  EXPECT_EQ(*attributes & kFileAttributeDirectory, 0u);

  // A file dated before 1980 still exists.
  Handle handle(CreateFileA(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  // The fields are year, month, day of week, day and hour: noon on 1 June 1975. The conversion
  // ignores the day of week.
  SYSTEMTIME old{1975, 6, 0, 1, 12, 0, 0, 0};
  FILETIME old_time;
  ASSERT_TRUE(SystemTimeToFileTime(&old, &old_time));
  ASSERT_TRUE(SetFileTime(handle.get(), &old_time, &old_time, &old_time));
  handle.reset();
  EXPECT_TRUE(fs.Attributes(file).has_value());

  DeleteFileA(file.c_str());
  // The folders go from the inside out, because only an empty one can be removed.
  RemoveDirectoryA(deep.c_str());
  RemoveDirectoryA((root + "\\x").c_str());
  RemoveDirectoryA(root.c_str());
}

TEST(Win32FileSystemTest, FindsDeletesAndShortensNames) {
  Win32FileSystem fs;
  TempFolder temp("qex_fs_find");
  const std::string& dir = temp.path();
  ASSERT_TRUE(WriteTestFile(dir + "a long name.txt"));
  ASSERT_TRUE(WriteTestFile(dir + "b.log"));
  ASSERT_TRUE(CreateDirectoryA((dir + "sub").c_str(), nullptr));

  std::vector<std::string> names;
  for (const FoundEntry& entry : fs.Find(dir + "*.*")) {
    bool folder = (entry.attributes & kFileAttributeDirectory) != 0;
    // A backslash marks the folders, so that one comparison covers both names and attributes.
    names.push_back(entry.name + (folder ? "\\" : ""));
  }
  // Sorted because the system promises no order. A dot sorts before a backslash, which puts "..\"
  // ahead of ".\".
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"..\\", ".\\", "a long name.txt", "b.log", "sub\\"}));
  ASSERT_EQ(fs.Find(dir + "*.txt").size(), 1u);
  EXPECT_TRUE(fs.Find(dir + "none\\*.*").empty());

  // A name outside every ANSI code page is found by the wide search and given as its short form.
  const std::u16string wide_dir = AsUtf16ForTest(dir);
  const std::u16string wide_name = wide_dir + u"\u4E2D\u6587.txt";
  // Created through the wide system call, since this name cannot be passed as an ANSI path.
  Handle created(CreateFileW(reinterpret_cast<const wchar_t*>(wide_name.c_str()), GENERIC_WRITE, 0,
                             nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(created.valid());
  created.reset();
  auto wide_found = fs.FindWide(wide_dir + u"*.txt");
  // The earlier "a long name.txt" matches as well, hence two.
  EXPECT_EQ(wide_found.size(), 2u);
  EXPECT_TRUE(fs.AttributesWide(wide_name).has_value());
  auto short_path = fs.ShortPathWide(wide_name);
  ASSERT_TRUE(short_path.has_value());
  // A question mark would stand for a character lost in the conversion to ANSI. This relies on a
  // volume that keeps short names.
  EXPECT_EQ(short_path->find('?'), std::string::npos) << *short_path;
  EXPECT_TRUE(fs.Attributes(*short_path).has_value()) << *short_path;
  auto long_path = fs.LongPathWide(AsUtf16ForTest(*short_path));
  ASSERT_TRUE(long_path.has_value());
  // Going from the short path back to the full wide name proves that both name the same file.
  EXPECT_EQ(*long_path, wide_name);

  // A read-only file is deleted once its attributes are normal; a folder only once empty.
  const std::string file = dir + "b.log";
  ASSERT_TRUE(fs.SetAttributes(file, kFileAttributeReadOnly));
  EXPECT_FALSE(fs.RemoveFile(file));
  ASSERT_TRUE(fs.SetAttributes(file, kFileAttributeNormal));
  EXPECT_TRUE(fs.RemoveFile(file));
  ASSERT_TRUE(WriteTestFile(dir + "sub\\x"));
  EXPECT_FALSE(fs.RemoveFolder(dir + "sub"));
  ASSERT_TRUE(fs.RemoveFile(dir + "sub\\x"));
  EXPECT_TRUE(fs.RemoveFolder(dir + "sub"));

  // The first two characters are the drive, such as "C:", which the method completes to a root.
  EXPECT_GT(fs.FreeBytesForCaller(dir.substr(0, 2)).value_or(0), 0u);
  EXPECT_FALSE(fs.SetCompression(dir + "none", true));
}

TEST(Win32FileSystemTest, DeleteOnRestartIsRecordedForTheSessionManager) {
  Win32FileSystem fs;
  TempFolder temp("qex_fs_restart");
  const std::string file = temp.path() + "locked.dll";
  ASSERT_TRUE(WriteTestFile(file));
  ASSERT_TRUE(fs.DeleteOnRestart(file));
  const std::u16string pending = PendingFileRenameOperations();
  EXPECT_NE(pending.find(AsUtf16ForTest(file)), std::u16string::npos);
  // Taken out again, so that the next restart does not act on the test's path.
  RemovePendingFileRenameOperation(AsUtf16ForTest(file));
}

TEST(Win32FileSystemTest, MoveOnRestartIsRecordedForTheSessionManager) {
  Win32FileSystem fs;
  TempFolder temp("qex_fs_move_restart");
  const std::string file = temp.path() + "new.dll";
  ASSERT_TRUE(WriteTestFile(file));
  // The target "locked.dll" is never created: the call only records the two paths, and both must
  // show up in the list.
  ASSERT_TRUE(fs.MoveOnRestart(file, temp.path() + "locked.dll"));
  const std::u16string pending = PendingFileRenameOperations();
  EXPECT_NE(pending.find(AsUtf16ForTest(file)), std::u16string::npos);
  EXPECT_NE(pending.find(AsUtf16ForTest(temp.path() + "locked.dll")), std::u16string::npos);
  // The entry is found by its source, and the target goes with it.
  RemovePendingFileRenameOperation(AsUtf16ForTest(file));
}

TEST(Win32FileSystemTest, IniValues) {
  Win32FileSystem fs;
  TempFolder temp("qex_fs_ini");
  const std::string ini = temp.path() + "wininit.ini";
  ASSERT_TRUE(fs.WriteIniValue(ini, "Rename", "NUL", "C:\\PROGRA~1\\a.dll"));
  // Compares the exact bytes: the call created the file and the section header, and ended both
  // lines with CR LF.
  EXPECT_EQ(fs.ReadFile(ini).value_or(""), "[Rename]\r\nNUL=C:\\PROGRA~1\\a.dll\r\n");
}

TEST(Win32FileSystemTest, ReadsIniValuesAsTheProfileFunctionsDo) {
  Win32FileSystem fs;
  TempFolder temp("qex_fs_ini_read");
  const std::string ini = temp.path() + "setup.ini";
  // The lines cover spaces around names and values, a lone LF as line end, matching and mismatched
  // quotes, an empty value and a key given twice.
  ASSERT_TRUE(WriteTestFile(ini,
                            "[Main]\r\n"
                            "  Name = Demo Setup  \r\n"
                            "Quoted=\"  padded  \"\n"
                            "Single='x'\r\n"
                            "Mismatch=\"abc'\r\n"
                            "Empty=\r\n"
                            "Dup=first\r\n"
                            "Dup=second\r\n"
                            "[Other]\r\n"
                            "Name=other\r\n"));
  struct Case {
    std::string section, key, default_value;
    size_t buffer;
    std::string expected;
  };
  // Section and key match without regard to case or outer spaces. One matching pair of quotes is
  // dropped and a mismatched pair stays. An empty value is still a value, so the default is not
  // used, and a default loses its trailing spaces. The first of two equal keys wins. A buffer of 5
  // leaves room for four characters.
  const Case cases[] = {
      {"Main", "Name", "", 100, "Demo Setup"},
      {"MAIN", "name", "", 100, "Demo Setup"},
      {" Main ", " Name ", "", 100, "Demo Setup"},
      {"Other", "Name", "", 100, "other"},
      {"Main", "Quoted", "", 100, "  padded  "},
      {"Main", "Single", "", 100, "x"},
      {"Main", "Mismatch", "", 100, "\"abc'"},
      {"Main", "Empty", "fallback", 100, ""},
      {"Main", "Dup", "", 100, "first"},
      {"Main", "Missing", "fallback  ", 100, "fallback"},
      {"None", "Name", "", 100, ""},
      {"Main", "Name", "", 5, "Demo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fs.ReadIniValue(ini, c.section, c.key, c.default_value, c.buffer), c.expected)
        << "[" << c.section << "] " << c.key << " " << c.buffer;
  }
  // A missing file acts like a missing key and gives the default.
  EXPECT_EQ(fs.ReadIniValue(temp.path() + "missing.ini", "Main", "Name", "d", 100), "d");
}

TEST(Win32FileSystemTest, ListsAndRemovesIniKeysAndSections) {
  Win32FileSystem fs;
  TempFolder temp("qex_fs_ini_edit");
  const std::string ini = temp.path() + "app.ini";
  ASSERT_TRUE(WriteTestFile(ini, "[Main]\r\nName=Demo\r\nKey=1\r\n[Other]\r\nA=b\r\n"));
  EXPECT_EQ(fs.IniSectionNames(ini), (std::vector<std::string>{"Main", "Other"}));
  EXPECT_EQ(fs.IniKeyNames(ini, "main"), (std::vector<std::string>{"Name", "Key"}));
  EXPECT_TRUE(fs.IniKeyNames(ini, "None").empty());
  EXPECT_TRUE(fs.DeleteIniValue(ini, "Main", "Key"));
  // The key never existed, and the call still reports success.
  EXPECT_TRUE(fs.DeleteIniValue(ini, "Main", "Missing"));
  EXPECT_TRUE(fs.DeleteIniSection(ini, "Other"));
  EXPECT_EQ(fs.IniSectionNames(ini), std::vector<std::string>{"Main"});
  EXPECT_EQ(fs.ReadIniValue(ini, "Main", "Name", "", 100), "Demo");
  // The default appears only because the key is really gone.
  EXPECT_EQ(fs.ReadIniValue(ini, "Main", "Key", "gone", 100), "gone");

  // Lists longer than the first buffer.
  std::string many = "[Many]\r\n";
  // With their closing zeros the names take 10 * 5 + 90 * 6 + 900 * 7 = 6890 bytes. That is too
  // much for the first try with 4096 and fits the second with 8192.
  for (int i = 0; i < 1000; ++i) many += "Key" + std::to_string(i) + "=x\r\n";
  const std::string big = temp.path() + "big.ini";
  ASSERT_TRUE(WriteTestFile(big, many));
  const std::vector<std::string> keys = fs.IniKeyNames(big, "Many");
  ASSERT_EQ(keys.size(), 1000u);
  // The last name shows that the list was not cut.
  EXPECT_EQ(keys.back(), "Key999");

  const std::string missing = temp.path() + "missing.ini";
  EXPECT_TRUE(fs.IniSectionNames(missing).empty());
  EXPECT_TRUE(fs.IniKeyNames(missing, "Main").empty());
  // Nothing to remove is no failure.
  EXPECT_TRUE(fs.DeleteIniValue(missing, "Main", "Key"));
  EXPECT_TRUE(fs.DeleteIniSection(missing, "Main"));
}

TEST(Win32FileSystemTest, ReadsAnOpenFileInPiecesWhileOthersWriteIt) {
  Win32FileSystem fs;
  TempFolder temp("qex_fs_open_read");
  const std::string file = temp.path() + "lines.txt";
  ASSERT_TRUE(WriteTestFile(file, "abcdef"));
  std::unique_ptr<ReadOnlyFile> open = fs.OpenForReading(file);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->Read(4), "abcd");
  // This works only because OpenForReading shares writing and AppendFile shares reading.
  EXPECT_TRUE(fs.AppendFile(file, "gh"));
  EXPECT_EQ(fs.ReadFile(file), "abcdefgh");
  // Reading goes on after the four bytes already taken and includes the appended ones.
  EXPECT_EQ(open->Read(100), "efgh");
  // The end of the file is an empty string, not nullopt.
  EXPECT_EQ(open->Read(100), "");
  EXPECT_EQ(fs.OpenForReading(temp.path() + "missing.txt"), nullptr);
  // A folder cannot be opened as a file.
  EXPECT_EQ(fs.OpenForReading(temp.path()), nullptr);
}

TEST(Win32FileSystemTest, DriveSizes) {
  Win32FileSystem fs;
  TempFolder temp("qex_fs_drive_sizes");
  const std::string drive = temp.path().substr(0, 2);
  // A failure becomes 0 here, which the next check rejects.
  const uint64_t total = fs.TotalBytes(drive).value_or(0);
  EXPECT_GT(total, 0u);
  EXPECT_LE(fs.FreeBytesForCaller(drive).value_or(0), total);
  EXPECT_EQ(fs.TotalBytes(temp.path() + "missing"), std::nullopt);
}

// Asks the system directly, so that the lock test does not depend on the class it checks.
bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(Win32FileSystemTest, NewFoldersAndFilesAreCreatedOnce) {
  TempFolder temp("startup_new");
  Win32FileSystem system;
  EXPECT_EQ(system.CreateNewFolderCode(temp.path() + "qex1"), 0u);
  EXPECT_EQ(system.CreateNewFolderCode(temp.path() + "qex1"), kErrorAlreadyExists);
  EXPECT_EQ(system.CreateNewFileCode(temp.path() + "lang1.loc"), 0u);
  // The code depends on the call and not on what holds the name: the file call gives "file exists"
  // even for a folder, and the folder call gives "already exists" even for a file.
  EXPECT_EQ(system.CreateNewFileCode(temp.path() + "lang1.loc"), kErrorFileExists);
  EXPECT_EQ(system.CreateNewFolderCode(temp.path() + "lang1.loc"), kErrorAlreadyExists);
  EXPECT_EQ(system.CreateNewFileCode(temp.path() + "qex1"), kErrorFileExists);
  // Neither call creates a missing parent.
  EXPECT_EQ(system.CreateNewFolderCode(temp.path() + "missing\\qex1"), kErrorPathNotFound);
  EXPECT_EQ(system.CreateNewFileCode(temp.path() + "missing\\lang1.loc"), kErrorPathNotFound);
  ASSERT_TRUE(WriteTestFile(temp.path() + "a.msi", "package"));
  EXPECT_TRUE(system.CopyFileReplacing(temp.path() + "a.msi", temp.path() + "qex1\\a.msi"));
  EXPECT_FALSE(system.CopyFileReplacing(temp.path() + "none.msi", temp.path() + "qex1\\none.msi"));
  std::string temp_path = system.TempPath();
  ASSERT_FALSE(temp_path.empty());
  EXPECT_EQ(temp_path.back(), '\\');
}

TEST(Win32FileSystemTest, InstanceLockHoldsUntilReleasedAndIgnoresAStaleFile) {
  TempFolder temp("startup_lock");
  Win32FileSystem system;
  std::string marker = temp.path() + "{PACKAGE}.qex";
  ASSERT_TRUE(WriteTestFile(marker, ""));  // left by a run that crashed
  InstanceLockAttempt first = system.LockInstance(marker);
  ASSERT_NE(first.lock, nullptr);
  const InstanceLockAttempt second = system.LockInstance(marker);
  EXPECT_EQ(second.lock, nullptr);
  EXPECT_EQ(second.error, kErrorSharingViolation);
  // Destroying the lock closes the handle, which deletes the file and frees the name for another
  // lock.
  first.lock.reset();
  EXPECT_FALSE(Exists(marker));
  // This lock is a temporary and is released again at the end of the statement.
  EXPECT_NE(system.LockInstance(marker).lock, nullptr);
}

TEST(Win32FileSystemTest, CopiesAndMovesWithProgress) {
  TempFolder temp("progress");
  Win32FileSystem system;
  const std::string source = temp.path() + "source.bin";
  const std::string copy = temp.path() + "copy.bin";
  const std::string moved = temp.path() + "moved.bin";
  const std::string bytes(300000, 'q');
  ASSERT_TRUE(WriteTestFile(source, bytes));
  int calls = 0;
  uint64_t last = 0;
  uint64_t total = 0;
  // Records the latest report for the checks below; returning true lets the transfer go on.
  const TransferProgress progress = [&](uint64_t transferred, uint64_t size) {
    ++calls;
    last = transferred;
    total = size;
    return true;
  };
  const FileTransfer copied = system.CopyWithProgress(source, copy, progress);
  ASSERT_TRUE(copied.available);
  EXPECT_EQ(copied.error, 0u);
  EXPECT_EQ(system.ReadFile(copy), bytes);
  EXPECT_EQ(system.FileSize(copy), bytes.size());
  EXPECT_TRUE(system.LastWriteTime(copy).has_value());
  // Windows reports the bytes as they go and cancels the copy when the routine says so; Wine
  // copies without calling the routine.
  if (calls > 0) {
    // The last report comes with the finished copy, so both numbers must equal the 300000 bytes of
    // the source.
    EXPECT_EQ(last, bytes.size());
    EXPECT_EQ(total, bytes.size());
    const FileTransfer cancelled = system.CopyWithProgress(
        source, temp.path() + "cancelled.bin", [](uint64_t, uint64_t) { return false; });
    // The false from the callback cancels the copy, which shows as this error code.
    EXPECT_EQ(cancelled.error, static_cast<uint32_t>(ERROR_REQUEST_ABORTED));
  }
  // A missing source is an error of the transfer itself, with the function still available.
  EXPECT_EQ(system.CopyWithProgress(temp.path() + "none.bin", copy, progress).error,
            static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));

  const FileTransfer move = system.MoveWithProgress(copy, moved, progress);
  ASSERT_TRUE(move.available);
  EXPECT_EQ(move.error, 0u);
  EXPECT_FALSE(system.Attributes(copy).has_value());
  EXPECT_EQ(system.ReadFile(moved), bytes);
  // The plain move does not replace; the plain copy does.
  EXPECT_NE(system.MoveFilePlain(source, moved), 0u);
  EXPECT_EQ(system.CopyFilePlain(source, moved), 0u);
  // The name "copy.bin" is free again, because that file was moved away above.
  EXPECT_EQ(system.MoveFilePlain(moved, copy), 0u);
  EXPECT_FALSE(system.LastWriteTime(moved).has_value());
  // Both levels are missing, so success needs the parent to be made first.
  EXPECT_EQ(system.CreateFolderTreeCode(temp.path() + "a\\b"), 0u);
  EXPECT_TRUE(system.Attributes(temp.path() + "a\\b").has_value());
}

}  // namespace
}  // namespace platform
