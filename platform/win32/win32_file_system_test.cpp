#include "platform/win32/win32_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/handle.h"

// windows.h names its ANSI function this way; the seam keeps the plain name.
#undef DeleteFile

namespace platform {
namespace {

std::string TempPath(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name;
}

TEST(Win32FileSystemTest, WritesAndReadsBytesExactly) {
  Win32FileSystem fs;
  const std::string path = TempPath("qex_fs_test.bin");
  const std::string bytes("a\0b\r\n\xff", 6);
  ASSERT_TRUE(fs.WriteFile(path, bytes));
  EXPECT_EQ(fs.ReadFile(path), bytes);
  DeleteFileA(path.c_str());
}

TEST(Win32FileSystemTest, DeletesFilesAndTellsDriveKinds) {
  Win32FileSystem fs;
  const std::string path = TempPath("qex_fs_delete.txt");
  ASSERT_TRUE(fs.WriteFile(path, "x"));
  EXPECT_TRUE(fs.DeleteFile(path));
  EXPECT_EQ(fs.Attributes(path), std::nullopt);
  EXPECT_FALSE(fs.DeleteFile(path));

  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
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
  SYSTEMTIME old{1975, 6, 0, 1, 12, 0, 0, 0};
  FILETIME old_time;
  ASSERT_TRUE(SystemTimeToFileTime(&old, &old_time));
  ASSERT_TRUE(SetFileTime(handle.get(), &old_time, &old_time, &old_time));
  handle.reset();
  EXPECT_TRUE(fs.Attributes(file).has_value());

  DeleteFileA(file.c_str());
  RemoveDirectoryA(deep.c_str());
  RemoveDirectoryA((root + "\\x").c_str());
  RemoveDirectoryA(root.c_str());
}

}  // namespace
}  // namespace platform
