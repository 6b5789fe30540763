/*
 * Runs property records through saving and loading against a fake platform whose data protection
 * can be made to fail, and checks the lines, the secret marks and the log.
 */
#include "setup/variables/property_record.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/debug_log/debug_log.h"

namespace qex {
namespace {

using Lines = std::vector<std::string>;

class PropertyRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.system_info.windows_nt = false;
    ctx.Log.SetPath("C:\\log.txt");
    ctx.Installer.SecretPropertyNames = {"PHD0_7", "PEMPTY_7"};
  }
  std::string Log() { return fake.file_system.files["C:\\log.txt"]; }

  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  // PHD0_7 has a secret value at index 3, PEMPTY_7 is secret but empty, and PHD0_8 is not marked.
  const Lines record = {"AHD0", "TRUE", "PHD0_7", "Svc-Pa55", "PEMPTY_7", "", "PHD0_8", "-run"};
};

TEST_F(PropertyRecordTest, SecretValuesAreSavedProtectedAndReadBackMarked) {
  const Lines saved = SavedPropertyRecord(ctx, record);
  ASSERT_EQ(saved.size(), record.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    // Equality must hold at each index but 3, where the protected text has to differ.
    EXPECT_EQ(saved[i] == record[i], i != 3) << saved[i];
  }
  EXPECT_EQ(saved[3].find("Pa55"), std::string::npos);

  // A later run: nothing marked yet.
  ctx.Installer.SecretPropertyNames.clear();
  EXPECT_EQ(LoadedPropertyRecord(ctx, saved), record);
  // PEMPTY_7 is not marked again, since its empty value was saved unprotected.
  EXPECT_EQ(ctx.Installer.SecretPropertyNames, (std::set<std::string>{"PHD0_7"}));
  EXPECT_EQ(Log(), "");
}

TEST_F(PropertyRecordTest, ASecretThatCannotBeKeptProtectedIsLeftOut) {
  const Lines saved = SavedPropertyRecord(ctx, record);
  // Set after the save, so protecting succeeds and only the reading back fails.
  fake.data_protection.other_machine = true;
  ctx.Installer.SecretPropertyNames.clear();
  EXPECT_EQ(LoadedPropertyRecord(ctx, saved),
            (Lines{"AHD0", "TRUE", "PEMPTY_7", "", "PHD0_8", "-run"}));
  EXPECT_TRUE(ctx.Installer.SecretPropertyNames.empty());
  EXPECT_EQ(Log(),
            "The value of the property PHD0_7 cannot be read back on this machine (error 13)\r\n");

  // Now the protecting itself fails, and the same pair drops out on the save side.
  fake.data_protection.available = false;
  ctx.Installer.SecretPropertyNames = {"PHD0_7"};
  EXPECT_EQ(SavedPropertyRecord(ctx, record),
            (Lines{"AHD0", "TRUE", "PEMPTY_7", "", "PHD0_8", "-run"}));
}

TEST_F(PropertyRecordTest, ARecordCutShortKeepsItsLastName) {
  // The name is marked secret but has no value line, so there is nothing to protect and it is
  // kept.
  EXPECT_EQ(SavedPropertyRecord(ctx, {"AHD0", "TRUE", "PHD0_7"}),
            (Lines{"AHD0", "TRUE", "PHD0_7"}));
  EXPECT_EQ(LoadedPropertyRecord(ctx, {"AHD0"}), (Lines{"AHD0"}));
}

}  // namespace
}  // namespace qex
