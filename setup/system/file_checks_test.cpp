/*
 * Runs both checks on each path of a fake file system holding two files and a folder.
 */
#include "setup/system/file_checks.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

TEST(FileChecksTest, FilesAndFolders) {
  platform::FakePlatform fake;
  fake.file_system.files["C:\\a\\old.txt"] = "";
  // A read-only file has an attribute set but not the directory bit, so it must still count as a
  // file.
  fake.file_system.file_attributes["C:\\a\\old.txt"] = platform::kFileAttributeReadOnly;
  fake.file_system.files["C:\\a\\new.txt"] = "";
  fake.file_system.CreateFolderTree("C:\\a\\sub");
  struct Case {
    const char* path;
    bool file;
    bool folder;
  };
  const Case cases[] = {
      {"C:\\a\\old.txt", true, false},   {"C:\\a\\new.txt", true, false},
      {"C:\\a\\sub", false, true},       {"C:\\a\\sub\\", false, true},
      {"C:\\a\\none.txt", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExistsAnsi(fake.file_system, c.path), c.file) << c.path;
    EXPECT_EQ(DirectoryExistsAnsi(fake.file_system, c.path), c.folder) << c.path;
  }
  // Five paths with two checks each give 10 switches, one for each call.
  EXPECT_EQ(fake.file_system.ansi_switches, 10);
}

}  // namespace
}  // namespace qex
