/*
 * Checks the 64-bit registry delete against a fake registry. The fixture puts the same key below
 * SOFTWARE and below WOW6432Node, so that a delete in the wrong view shows up as the wrong key
 * gone. The fake's count of open keys shows whether the parent was closed again.
 */
#include "setup/system/delete_registry_key64.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using platform::RootKey;

class DeleteRegistryKey64Test : public ::testing::Test {
 protected:
  DeleteRegistryKey64Test() {
    // Makes the fake act as a 64-bit Windows running a 32-bit process, where the two views differ.
    fake.SetWow64(true);
    fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\Vendor\\App", "", "64");
    fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\WOW6432Node\\Vendor\\App", "", "32");
  }

  platform::FakePlatform fake;
  platform::Platform seams = fake.Seams();
};

TEST_F(DeleteRegistryKey64Test, DeletesInThe64BitViewOnly) {
  EXPECT_TRUE(
      DeleteRegistryKey64(*seams.registry, RootKey::kLocalMachine, "SOFTWARE\\Vendor\\App"));
  EXPECT_FALSE(fake.registry.HasKey(RootKey::kLocalMachine, "SOFTWARE\\Vendor\\App"));
  EXPECT_TRUE(fake.registry.HasKey(RootKey::kLocalMachine, "SOFTWARE\\WOW6432Node\\Vendor\\App"));
  // The parent key is held by a unique_ptr, so it is closed when the function returns.
  EXPECT_EQ(fake.registry.open_keys, 0);
}

TEST_F(DeleteRegistryKey64Test, Failures) {
  // A path without a backslash touches nothing.
  fake.registry.PutString(RootKey::kCurrentUser, "Lonely", "", "x");
  EXPECT_FALSE(DeleteRegistryKey64(*seams.registry, RootKey::kCurrentUser, "Lonely"));
  EXPECT_TRUE(fake.registry.HasKey(RootKey::kCurrentUser, "Lonely"));
  // A key with subkeys stays; a missing parent or key fails.
  EXPECT_FALSE(DeleteRegistryKey64(*seams.registry, RootKey::kLocalMachine, "SOFTWARE\\Vendor"));
  EXPECT_TRUE(fake.registry.HasKey(RootKey::kLocalMachine, "SOFTWARE\\Vendor\\App"));
  // Here opening the parent fails; in the next check the parent opens and only the subkey is
  // missing.
  EXPECT_FALSE(
      DeleteRegistryKey64(*seams.registry, RootKey::kLocalMachine, "SOFTWARE\\Nobody\\App"));
  EXPECT_FALSE(
      DeleteRegistryKey64(*seams.registry, RootKey::kLocalMachine, "SOFTWARE\\Vendor\\Other"));
  // The delete call itself fails.
  fake.registry.failures[platform::RegistryOperation::kDeleteKey] = platform::kErrorAccessDenied;
  EXPECT_FALSE(
      DeleteRegistryKey64(*seams.registry, RootKey::kLocalMachine, "SOFTWARE\\Vendor\\App"));
  EXPECT_TRUE(fake.registry.HasKey(RootKey::kLocalMachine, "SOFTWARE\\Vendor\\App"));
  // The parent was opened before the delete failed, so this covers closing on the failure path
  // too.
  EXPECT_EQ(fake.registry.open_keys, 0);
}

}  // namespace
}  // namespace qex
