/*
 * Covers the formatting of new GUIDs, using fixed values from the fake system, and the packing of
 * GUID texts through a table of valid and malformed input.
 */
#include "setup/system/guid_text.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

TEST(GuidTextTest, NewGuidInRegistryForm) {
  platform::FakePlatform fake;
  platform::Platform seams = fake.Seams();
  EXPECT_EQ(NewGuid(*seams.system_info), "{12345678-ABCD-EF01-2345-6789ABCDEF01}");
  // Small field values show that each group is padded with zeros to its full width.
  fake.system_info.guid = platform::Guid{0xa, 0xb, 0xc, {0, 1, 2, 3, 4, 5, 6, 0xfe}};
  EXPECT_EQ(NewGuidText(*seams.system_info), "{0000000A-000B-000C-0001-0203040506FE}");
  fake.system_info.guid = std::nullopt;
  EXPECT_EQ(NewGuid(*seams.system_info), "");
}

TEST(GuidTextTest, PackedGuid) {
  struct Case {
    const char* guid;
    const char* packed;
  };
  // Packing keeps the case of the digits and accepts a text without braces. The rejected texts
  // have a last group one digit short, one digit too many, a wrong separator, a character that is
  // not hexadecimal, and nothing at all.
  const Case cases[] = {
      {"{12345678-ABCD-EF01-2345-6789ABCDEF01}", "87654321DCBA10FE32547698BADCFE10"},
      {"12345678-abcd-ef01-2345-6789abcdef01", "87654321dcba10fe32547698badcfe10"},
      {"{12345678-ABCD-EF01-2345-6789ABCDEF0}", ""},
      {"{12345678-ABCD-EF01-2345-6789ABCDEF012}", ""},
      {"{12345678-ABCD-EF01+2345-6789ABCDEF01}", ""},
      {"{1234567G-ABCD-EF01-2345-6789ABCDEF01}", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GuidToPackedGuid(c.guid), c.packed) << c.guid;
}

}  // namespace
}  // namespace qex
