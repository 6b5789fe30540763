/*
 * Runs RegisterFlashOcx and ShippedFlashIsNewer against a fake platform held in memory. The
 * fixture seeds a shipped library with a version and marks the installed path as registrable. The
 * tests then vary the installed libraries and their versions, and check the bytes left in the
 * system folder, the registration calls and any stray temporary file.
 */
#include "setup/dialogs/controls/flash/flash_ocx.h"

#include <gtest/gtest.h>

#include "platform/error_codes.h"
#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

constexpr char kShipped[] = "C:\\support\\flash.ocx";
constexpr char kSystem[] = "C:\\WINDOWS\\system32";
constexpr char kInstalled[] = "C:\\WINDOWS\\system32\\flash.ocx";

class FlashOcxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.file_system.folders.insert("C:\\support");
    fake.file_system.folders.insert(kSystem);
    fake.file_system.folders.insert("C:\\WINDOWS\\system32\\Macromed");
    fake.file_system.folders.insert("C:\\WINDOWS\\system32\\Macromed\\Flash");
    fake.file_system.files[kShipped] = "shipped library";
    // The first number is the more significant half, with the major version in its upper 16 bits:
    // 0x000A0000 is 10.0.
    fake.system_info.file_versions[kShipped] = {0x000A0000, 0};
    // The installed path is entered, not the shipped one, because the library is registered where
    // it ends up.
    fake.com_servers.registrable.insert(kInstalled);
  }
  // No file other than the installed library is left in the system folder.
  void ExpectNoTemporaryFile() {
    for (const auto& [path, bytes] : fake.file_system.files) {
      // The backslash limits the check to files below the system folder, so the shipped file in
      // C:\support does not count.
      if (path.starts_with(std::string(kSystem) + "\\") && path != kInstalled &&
          !path.ends_with("flash9.ocx")) {
        ADD_FAILURE() << path;
      }
    }
  }

  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

TEST_F(FlashOcxTest, ShippedLibraryReplacesAnOlderOneAndIsRegistered) {
  fake.file_system.files[kInstalled] = "old library";
  fake.system_info.file_versions[kInstalled] = {0x00090000, 0};
  // Another process's temporary file of the first name is being deleted: the copy takes the next.
  fake.file_system.create_errors[std::string(kSystem) + "\\fla1.tmp"] = {
      platform::kErrorAccessDenied};
  EXPECT_TRUE(RegisterFlashOcx(ctx, kShipped, true));
  EXPECT_EQ(fake.file_system.files[kInstalled], "shipped library");
  ASSERT_EQ(fake.com_servers.server_calls.size(), 1u);
  EXPECT_EQ(fake.com_servers.server_calls[0], (std::pair<std::string, bool>{kInstalled, true}));
  ExpectNoTemporaryFile();
}

TEST_F(FlashOcxTest, NewerOrEqualInstalledLibraryIsKeptAndRegistered) {
  // Version 11.0 is above the shipped 10.0 and the second value equals it; the equal case shows
  // that only a strictly higher shipped version replaces the file.
  for (const uint32_t version : {0x000B0000u, 0x000A0000u}) {
    SCOPED_TRACE(version);
    fake.file_system.files[kInstalled] = "installed library";
    fake.system_info.file_versions[kInstalled] = {version, 0};
    // The fake gathers calls across passes, so without this the second pass would count two.
    fake.com_servers.server_calls.clear();
    EXPECT_TRUE(RegisterFlashOcx(ctx, kShipped, true));
    EXPECT_EQ(fake.file_system.files[kInstalled], "installed library");
    EXPECT_EQ(fake.com_servers.server_calls.size(), 1u);
  }
}

TEST_F(FlashOcxTest, FailedRenameLeavesTheInstalledLibraryWhole) {
  fake.file_system.files[kInstalled] = "old library";
  fake.system_info.file_versions[kInstalled] = {0x00090000, 0};
  // Only the final name fails, so the copy beside it can still be made and must be cleaned up
  // afterwards.
  fake.file_system.failing_paths.insert(kInstalled);
  EXPECT_FALSE(RegisterFlashOcx(ctx, kShipped, true));
  EXPECT_EQ(fake.file_system.files[kInstalled], "old library");
  EXPECT_TRUE(fake.com_servers.server_calls.empty());
  ExpectNoTemporaryFile();
}

TEST_F(FlashOcxTest, WithoutAutoRegistrationNothingIsCopiedOrRegistered) {
  EXPECT_FALSE(RegisterFlashOcx(ctx, kShipped, false));
  EXPECT_FALSE(fake.file_system.files.contains(kInstalled));
  EXPECT_TRUE(fake.com_servers.server_calls.empty());
}

TEST_F(FlashOcxTest, ShippedLibraryIsNewerThanEveryInstalledFlashControl) {
  EXPECT_TRUE(ShippedFlashIsNewer(ctx, kShipped));
  const std::string nested = "C:\\WINDOWS\\system32\\Macromed\\Flash\\flash9.ocx";
  fake.file_system.files[nested] = "nested";
  // The second number counts only when the first ones tie: {9.0, 5} is still below {10.0, 0}.
  fake.system_info.file_versions[nested] = {0x00090000, 5};
  EXPECT_TRUE(ShippedFlashIsNewer(ctx, kShipped));
  // An equal version is not newer, even when it lies in a subfolder.
  fake.system_info.file_versions[nested] = {0x000A0000, 0};
  EXPECT_FALSE(ShippedFlashIsNewer(ctx, kShipped));
  // A shipped file without a version never counts as newer.
  fake.system_info.file_versions.erase(kShipped);
  EXPECT_FALSE(ShippedFlashIsNewer(ctx, kShipped));
}

}  // namespace
}  // namespace qex
