/*
 * Runs the registry writers against the fake registry and reads the results back from it. The
 * tests cover the stored type and bytes of each writer, the place a value lands in for each view
 * flag, and the error handed back when creating the key or setting the value fails. The fixture
 * shares one fake platform, one context and one error variable within a test.
 */
#include "setup/system/registry_writers.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/context/run_context.h"

namespace qex {
namespace {

using namespace std::string_literals;
using platform::RootKey;

class RegistryWritersTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  // Starts nonzero so that the check for 0 after the first write proves that success overwrites
  // it.
  uint32_t error = 99;
};

TEST_F(RegistryWritersTest, StoredTypesAndBytes) {
  const std::string key = "Software\\Vendor\\Deep\\Key";  // parents are created
  ASSERT_TRUE(RegWriteString(*ctx.seams.registry, ctx.Views.RegistryViewFlag, RootKey::kCurrentUser,
                             key, "sz", error, "abc"));
  EXPECT_EQ(error, 0u);
  ASSERT_TRUE(RegWriteExpandString(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                   RootKey::kCurrentUser, key, "expand", error, "%X%"));
  // The `s` suffix keeps the embedded zero; a plain literal would convert to a string that ends
  // after "A".
  ASSERT_TRUE(RegWriteMultiString(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                  RootKey::kCurrentUser, key, "multi", error, "A\0B"s));
  // Four different bytes make the byte order visible: 0x01020304 must be stored lowest byte first,
  // as 04 03 02 01.
  ASSERT_TRUE(RegWriteDWord(*ctx.seams.registry, ctx.Views.RegistryViewFlag, RootKey::kCurrentUser,
                            key, "dword", error, 0x01020304));
  ASSERT_TRUE(RegWriteBinary(*ctx.seams.registry, ctx.Views.RegistryViewFlag, RootKey::kCurrentUser,
                             key, "binary", error, "\0\xFF"s));
  // An empty name addresses the key's default value. One byte under a QWORD type shows that the
  // shared routine passes type and data on without matching them.
  ASSERT_TRUE(RegWriteValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, RootKey::kCurrentUser,
                            key, "", error, "q"s, platform::kRegQword));
  const struct {
    const char* name;
    uint32_t type;
    std::string data;
  } cases[] = {
      {"sz", platform::kRegSz, "abc\0"s},
      {"expand", platform::kRegExpandSz, "%X%\0"s},
      {"multi", platform::kRegMultiSz, "A\0B\0\0"s},
      {"dword", platform::kRegDword, "\x04\x03\x02\x01"s},
      {"binary", platform::kRegBinary, "\0\xFF"s},
      {"", platform::kRegQword, "q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto value = fake.registry.Get(RootKey::kCurrentUser, key, c.name);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, c.type);
    EXPECT_EQ(value->data, c.data);
  }
  // Counts handles still open in the fake, so a writer that kept its key open would fail here.
  EXPECT_EQ(fake.registry.open_keys, 0);
}

TEST_F(RegistryWritersTest, LandsInTheViewOfTheFlag) {
  fake.SetWow64(true);
  const struct {
    uint32_t flag;
    const char* key;
    const char* stored_at;
  } cases[] = {
      {0, "SOFTWARE\\A", "SOFTWARE\\WOW6432Node\\A"},
      {platform::kKeyWow64_32Key, "SOFTWARE\\B", "SOFTWARE\\WOW6432Node\\B"},
      {platform::kKeyWow64_64Key, "SOFTWARE\\C", "SOFTWARE\\C"},
      {platform::kKeyWow64_32Key, "SOFTWARE\\Clients\\D", "SOFTWARE\\Clients\\D"},  // shared
      {platform::kKeyWow64_32Key, "SYSTEM\\E", "SYSTEM\\E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The writers don't read the context themselves; the flag takes effect because it is passed as
    // an argument in the next call.
    ctx.Views.RegistryViewFlag = c.flag;
    ASSERT_TRUE(RegWriteString(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                               RootKey::kLocalMachine, c.key, "v", error, "x"));
    EXPECT_TRUE(fake.registry.Get(RootKey::kLocalMachine, c.stored_at, "v").has_value());
  }
  // These two checks rule out a write to the other view: flag 0 must leave the native key absent,
  // and the 64-bit flag must leave the WOW6432Node key absent.
  EXPECT_FALSE(fake.registry.HasKey(RootKey::kLocalMachine, "SOFTWARE\\A"));
  EXPECT_FALSE(fake.registry.HasKey(RootKey::kLocalMachine, "SOFTWARE\\WOW6432Node\\C"));
}

TEST_F(RegistryWritersTest, FailuresReportTheWindowsError) {
  const struct {
    platform::RegistryOperation operation;
    uint32_t code;
  } cases[] = {
      {platform::RegistryOperation::kCreate, platform::kErrorAccessDenied},
      {platform::RegistryOperation::kSet, 1021},
  };
  for (const auto& c : cases) {
    // Replaces the whole failure list, so each round has just one failing operation: first the
    // create, then the set after a successful create.
    fake.registry.failures = {{c.operation, c.code}};
    error = 0;
    EXPECT_FALSE(RegWriteDWord(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                               RootKey::kCurrentUser, "Software\\Vendor", "v", error, 1));
    EXPECT_EQ(error, c.code);
  }
  EXPECT_FALSE(fake.registry.Get(RootKey::kCurrentUser, "Software\\Vendor", "v").has_value());
  // In the second round the key was already open when setting the value failed, so this also
  // covers closing on the error path.
  EXPECT_EQ(fake.registry.open_keys, 0);
}

}  // namespace
}  // namespace qex
