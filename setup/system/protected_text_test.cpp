/*
 * Runs the protect and unprotect pair against a fake data protection and compares the exact log
 * text. The fake can act as another machine or as a system without protection, which covers both
 * kinds of failure besides damaged hexadecimal text.
 */
#include "setup/system/protected_text.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/debug_log/debug_log.h"

namespace qex {
namespace {

class ProtectedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.system_info.windows_nt = false;
    log.SetPath("C:\\log.txt");
  }
  std::string Log() { return fake.file_system.files["C:\\log.txt"]; }

  // The order of these three matters: the seams come from `fake`, and the log is built from the
  // seams.
  platform::FakePlatform fake;
  platform::Platform seams = fake.Seams();
  DebugLog log{seams.file_system, seams.locale, seams.system_info};
};

TEST_F(ProtectedTextTest, ProtectedTextReadsBackOnlyOnThisMachine) {
  const std::optional<std::string> kept =
      ProtectText(*seams.data_protection, log, "Pa55,word", "The secret");
  ASSERT_TRUE(kept);
  EXPECT_TRUE(IsProtectedText(*kept));
  // The search for other characters below starts at 11, the length of the prefix.
  EXPECT_EQ(kept->find("Pa55"), std::string::npos);
  // Hexadecimal digits only after the prefix: the form survives any text file.
  EXPECT_EQ(kept->find_first_not_of("0123456789ABCDEF", 11), std::string::npos);
  EXPECT_EQ(UnprotectText(*seams.data_protection, log, *kept, "The secret"), "Pa55,word");
  // A clean round trip logs nothing, so the later comparison sees the failure line alone.
  EXPECT_EQ(Log(), "");

  fake.data_protection.other_machine = true;
  EXPECT_EQ(UnprotectText(*seams.data_protection, log, *kept, "The secret"), std::nullopt);
  EXPECT_EQ(Log(), "The secret cannot be read back on this machine (error 13)\r\n");
}

TEST_F(ProtectedTextTest, TextThatIsNotProtectedPassesAsItIs) {
  // Near misses of the prefix: one lacks the last dollar sign, one the first.
  for (const char* text : {"", "plain", "$PROTECTED", "PROTECTED$41"}) {
    EXPECT_FALSE(IsProtectedText(text)) << text;
    EXPECT_EQ(UnprotectText(*seams.data_protection, log, text, "x"), text);
  }
  // G is no hexadecimal digit, so decoding fails and the message carries no error number.
  EXPECT_EQ(UnprotectText(*seams.data_protection, log, "$PROTECTED$4G", "The value"), std::nullopt);
  EXPECT_EQ(Log(), "The value cannot be read back on this machine (no hexadecimal text)\r\n");
}

TEST_F(ProtectedTextTest, WithoutDataProtectionNothingIsKept) {
  fake.data_protection.available = false;
  EXPECT_EQ(ProtectText(*seams.data_protection, log, "secret", "The value of P_7"), std::nullopt);
  EXPECT_EQ(Log(),
            "The value of P_7 cannot be protected and is not kept (the system has no data "
            "protection)\r\n");
}

}  // namespace
}  // namespace qex
