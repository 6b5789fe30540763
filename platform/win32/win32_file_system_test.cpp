#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <gtest/gtest.h>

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

TEST(Win32FileSystemTest, MissingFileGivesNothing) {
  Win32FileSystem fs;
  EXPECT_EQ(fs.ReadFile(TempPath("qex_no_such_file.bin")), std::nullopt);
}

}  // namespace
}  // namespace platform
