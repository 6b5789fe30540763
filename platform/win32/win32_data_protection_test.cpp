/*
 * Seals a text for the machine, opens it again, and checks that foreign bytes are refused with an
 * error.
 */
#include "platform/win32/win32_data_protection.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Win32DataProtectionTest, ProtectedBytesReadBackAndOtherBytesDoNot) {
  Win32DataProtection protection;
  // The explicit length of 14 keeps the zero byte inside the text.
  const std::string clear("Svc-Pa55,\0word", 14);
  uint32_t error = 1;
  const std::optional<std::string> sealed = protection.ProtectForMachine(clear, error);
  ASSERT_TRUE(sealed) << error;
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(sealed->find("Svc-Pa55"), std::string::npos);
  EXPECT_EQ(protection.Unprotect(*sealed, error), clear);

  EXPECT_EQ(protection.Unprotect("not protected", error), std::nullopt);
  EXPECT_NE(error, 0u);
}

}  // namespace
}  // namespace platform
