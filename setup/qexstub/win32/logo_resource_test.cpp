/*
 * Tests the logo writer against real files in a temporary folder: one test for the picture it
 * leaves behind, one for the two ways it fails.
 */
#include "setup/qexstub/win32/logo_resource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win32/testing/win32_test_support.h"
#include "platform/win32/win32_file_system.h"
#include "setup/dialogs/forms/png_image.h"

namespace qex {
namespace {

TEST(LogoResourceTest, WritesTheLogoOverAnEarlierFile) {
  platform::TempFolder temp("logo_resource");
  const std::string file = temp.path() + "kestrova.png";
  // The 8000 filler bytes are longer than the logo. A write that left the old tail in place would
  // keep the size at 8000 and fail the size check below.
  ASSERT_TRUE(platform::WriteTestFile(file, std::string(8000, 'x')));
  ASSERT_TRUE(WriteLogoResource(file));
  const std::optional<std::string> bytes = platform::Win32FileSystem().ReadFile(file);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_LT(bytes->size(), 8000u);
  const RgbaImage logo = DecodePng(*bytes);
  EXPECT_EQ(logo.Width, 32);
  EXPECT_EQ(logo.Height, 32);
  // Index 3 is the fourth byte of the first pixel, its alpha value.
  EXPECT_EQ(logo.Pixels[3], 0) << "the corners are transparent";
}

TEST(LogoResourceTest, FailsWithoutTheResourceOrAWritableFile) {
  platform::TempFolder temp("logo_resource");
  const std::string file = temp.path() + "kestrova.png";
  // kernel32.dll is loaded in the process but has no such resource. The next check shows that this
  // failure creates no empty file.
  EXPECT_FALSE(WriteLogoResource(file, GetModuleHandleA("kernel32.dll")));
  EXPECT_FALSE(platform::Win32FileSystem().Attributes(file).has_value());
  EXPECT_FALSE(WriteLogoResource(temp.path() + "missing\\kestrova.png"));
}

}  // namespace
}  // namespace qex
