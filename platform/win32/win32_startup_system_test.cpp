/*
 * Runs the startup operations on real files in temporary folders: creating, copying, and locking
 * by a marker file. A last test asks Windows Installer about a product that should not be
 * installed. Within a test the steps build on one another, so their order matters.
 */
#include "platform/win32/win32_startup_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_installer.h"
#include "platform/win32/testing/win32_test_support.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(Win32StartupSystemTest, NewFoldersAndFilesAreCreatedOnce) {
  TempFolder temp("startup_new");
  Win32StartupSystem system;
  EXPECT_TRUE(system.CreateNewFolder(temp.path() + "qex1"));
  // The name is taken by now, and an existing folder counts as a failure.
  EXPECT_FALSE(system.CreateNewFolder(temp.path() + "qex1"));
  EXPECT_TRUE(system.CreateNewFile(temp.path() + "lang1.loc"));
  EXPECT_FALSE(system.CreateNewFile(temp.path() + "lang1.loc"));
  // The parent does not exist either, and it is not created along the way.
  EXPECT_FALSE(system.CreateNewFolder(temp.path() + "missing\\qex1"));
  ASSERT_TRUE(WriteTestFile(temp.path() + "a.msi", "package"));
  // Copies into the folder made by the first step of this test.
  EXPECT_TRUE(system.CopyFileReplacing(temp.path() + "a.msi", temp.path() + "qex1\\a.msi"));
  EXPECT_FALSE(system.CopyFileReplacing(temp.path() + "none.msi", temp.path() + "qex1\\none.msi"));
  std::string temp_path = system.TempPath();
  ASSERT_FALSE(temp_path.empty());
  EXPECT_EQ(temp_path.back(), '\\');
}

TEST(Win32StartupSystemTest, InstanceLockHoldsUntilReleasedAndIgnoresAStaleFile) {
  TempFolder temp("startup_lock");
  Win32StartupSystem system;
  std::string marker = temp.path() + "{PACKAGE}.qex";
  ASSERT_TRUE(WriteTestFile(marker, ""));  // left by a run that crashed
  // The file alone does not block a lock; a living holder does, as the second attempt shows.
  auto first = system.LockInstance(marker);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(system.LockInstance(marker), nullptr);
  // Releasing also deletes the marker, so the last lock has to create it again.
  first.reset();
  EXPECT_FALSE(Exists(marker));
  EXPECT_NE(system.LockInstance(marker), nullptr);
}

TEST(Win32InstallerTest, UnknownProductHasNoStateAndNoProperties) {
  Win32Installer installer;
  const std::string code = "{0BADC0DE-1111-2222-3333-444455556666}";
  // Rules out the installed state alone, since other states are possible for an unknown product.
  EXPECT_NE(installer.QueryProductState(code), kInstallStateDefault);
  EXPECT_FALSE(installer.ProductInfo(code, "PackageCode").has_value());
}

}  // namespace
}  // namespace platform
