/*
 * Tests the typed readers, the path forms and the existence checks on a fake registry filled by
 * the fixture. The stored samples include correct values as well as odd ones, such as text without
 * a terminator and a number of the wrong size. Besides the results, the tests check the error
 * code, that failed reads leave the output alone, and that no key handle stays open.
 */
#include "setup/system/registry_readers.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using namespace std::string_literals;
using platform::RootKey;

class RegistryReadersTest : public ::testing::Test {
 protected:
  // Runs after all members are initialized, so `key` and `fake` can be used here although they are
  // declared further down.
  RegistryReadersTest() {
    fake.registry.Put(RootKey::kCurrentUser, key, "sz", platform::kRegSz, "text\0"s);
    // Stored without a terminating zero, so nothing may be cut from it.
    fake.registry.Put(RootKey::kCurrentUser, key, "bare", platform::kRegSz, "whole");
    fake.registry.Put(RootKey::kCurrentUser, key, "expand", platform::kRegExpandSz, "%X%\0"s);
    fake.registry.Put(RootKey::kCurrentUser, key, "multi", platform::kRegMultiSz, "A\0B\0\0"s);
    // Lowest byte first, so these bytes read as 0x01020304.
    fake.registry.Put(RootKey::kCurrentUser, key, "dword", platform::kRegDword,
                      "\x04\x03\x02\x01"s);
    // Five bytes under the four-byte number type, for the size check.
    fake.registry.Put(RootKey::kCurrentUser, key, "long", platform::kRegDword, "\1\0\0\0\0"s);
    fake.registry.Put(RootKey::kCurrentUser, key, "bin", platform::kRegBinary, "\0\xFF"s);
  }

  const std::string key = "Software\\Vendor";
  platform::FakePlatform fake;
  uint32_t view_flag = 0;
  // Differs from every code expected below, so a 0 must have been written by the reader.
  uint32_t error = 99;
  std::string text = "unchanged";
};

TEST_F(RegistryReadersTest, TextsOfTheirExactType) {
  using Reader = bool (*)(platform::Registry&, uint32_t, RootKey, const std::string&,
                          const std::string&, uint32_t&, std::string&);
  // Each row names a reader, a stored value, and the expected result, error and text. Failing rows
  // with error 0 are type mismatches; the missing value is the one that carries a Windows error.
  const struct {
    Reader reader;
    const char* name;
    bool ok;
    uint32_t error;
    std::string text;
  } cases[] = {
      {RegReadString, "sz", true, 0, "text"},
      {RegReadString, "bare", true, 0, "whole"},  // no terminator: nothing is cut
      {RegReadString, "expand", false, 0, "unchanged"},
      {RegReadString, "missing", false, platform::kErrorFileNotFound, "unchanged"},
      {RegReadExpandString, "expand", true, 0, "%X%"},
      {RegReadExpandString, "sz", false, 0, "unchanged"},
      {RegReadMultiString, "multi", true, 0, "A\0B\0"s},
      {RegReadMultiString, "bin", false, 0, "unchanged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both are reset for each row, or the text of an earlier success would hide a reader that
    // writes on failure.
    error = 99;
    text = "unchanged";
    EXPECT_EQ(c.reader(fake.registry, view_flag, RootKey::kCurrentUser, key, c.name, error, text),
              c.ok);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(text, c.text);
  }
  // Here the key is missing rather than the value, and the error is the same.
  EXPECT_FALSE(RegReadString(fake.registry, view_flag, RootKey::kCurrentUser, "Software\\Nobody",
                             "sz", error, text));
  EXPECT_EQ(error, platform::kErrorFileNotFound);
  EXPECT_EQ(fake.registry.open_keys, 0);
}

TEST_F(RegistryReadersTest, NumbersAndRawValues) {
  uint32_t value = 0;
  EXPECT_TRUE(
      RegReadDWord(fake.registry, view_flag, RootKey::kCurrentUser, key, "dword", error, value));
  EXPECT_EQ(value, 0x01020304u);
  EXPECT_FALSE(
      RegReadDWord(fake.registry, view_flag, RootKey::kCurrentUser, key, "long", error, value));
  EXPECT_EQ(error, platform::kErrorInvalidData);
  // A text value asked for as a number: the type check stops it before the size check, hence error
  // 0 and not the invalid-data code.
  EXPECT_FALSE(
      RegReadDWord(fake.registry, view_flag, RootKey::kCurrentUser, key, "sz", error, value));
  EXPECT_EQ(error, 0u);

  std::string data;
  EXPECT_TRUE(RegReadValue(fake.registry, view_flag, RootKey::kCurrentUser, key, "bin", error, data,
                           platform::kRegBinary));
  // The leading zero byte and the 0xFF survive, since raw reads neither trim nor convert.
  EXPECT_EQ(data, "\0\xFF"s);
  // Makes the fake fail the query itself; the code must come through unchanged.
  fake.registry.failures[platform::RegistryOperation::kQuery] = 1117;
  EXPECT_FALSE(RegReadValue(fake.registry, view_flag, RootKey::kCurrentUser, key, "bin", error,
                            data, platform::kRegBinary));
  EXPECT_EQ(error, 1117u);
}

TEST_F(RegistryReadersTest, PathReadsSplitAtTheLastBackslash) {
  std::string bytes;
  EXPECT_TRUE(RegReadMultiStringPath(fake.registry, view_flag, RootKey::kCurrentUser,
                                     "Software\\Vendor\\multi", text));
  EXPECT_EQ(text, "A\0B\0"s);
  EXPECT_TRUE(RegReadBinaryPath(fake.registry, view_flag, RootKey::kCurrentUser,
                                "Software\\Vendor\\bin", bytes));
  EXPECT_EQ(bytes, "\0\xFF"s);
  // The path splits well and the value exists, but it is a multi-string, not binary.
  EXPECT_FALSE(RegReadBinaryPath(fake.registry, view_flag, RootKey::kCurrentUser,
                                 "Software\\Vendor\\multi", bytes));
  // Without a backslash there is no key part, so the path is refused.
  EXPECT_FALSE(
      RegReadMultiStringPath(fake.registry, view_flag, RootKey::kCurrentUser, "multi", text));
  EXPECT_FALSE(RegReadBinaryPath(fake.registry, view_flag, RootKey::kCurrentUser, "bin", bytes));
}

TEST_F(RegistryReadersTest, Tests) {
  uint32_t type = 0;
  EXPECT_TRUE(RegKeyExists(fake.registry, view_flag, RootKey::kCurrentUser, key));
  EXPECT_FALSE(RegKeyExists(fake.registry, view_flag, RootKey::kCurrentUser, "Software\\Nobody"));
  EXPECT_TRUE(RegValueExists(fake.registry, view_flag, RootKey::kCurrentUser, key,
                             "SZ"));  // names ignore case
  EXPECT_FALSE(RegValueExists(fake.registry, view_flag, RootKey::kCurrentUser, key, "missing"));
  EXPECT_TRUE(
      RegGetValueType(fake.registry, view_flag, RootKey::kCurrentUser, key, "expand", type));
  EXPECT_EQ(type, platform::kRegExpandSz);
  EXPECT_FALSE(
      RegGetValueType(fake.registry, view_flag, RootKey::kCurrentUser, key, "missing", type));
  // The key holds several named values, but none with the empty name yet.
  EXPECT_FALSE(RegKeyHasDefaultValue(fake.registry, view_flag, RootKey::kCurrentUser, key));
  // A default value holding only the terminating zero is an empty text, and it still counts as
  // present.
  fake.registry.Put(RootKey::kCurrentUser, key, "", platform::kRegSz, "\0"s);
  EXPECT_TRUE(RegKeyHasDefaultValue(fake.registry, view_flag, RootKey::kCurrentUser, key));
  EXPECT_FALSE(
      RegKeyHasDefaultValue(fake.registry, view_flag, RootKey::kCurrentUser, "Software\\Nobody"));
  EXPECT_EQ(fake.registry.open_keys, 0);
}

TEST_F(RegistryReadersTest, ReadsInTheViewOfTheFlag) {
  fake.SetWow64(true);
  // One value name with different data in each view, so the text read shows which view was used.
  fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\Vendor", "Bits", "64");
  fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\WOW6432Node\\Vendor", "Bits", "32");
  const struct {
    uint32_t flag;
    // Without a flag the read lands in the 32-bit view, as for a 32-bit process on 64-bit Windows;
    // only the 64-bit flag reaches the other key.
    const char* bits;
  } cases[] = {{0, "32"}, {platform::kKeyWow64_32Key, "32"}, {platform::kKeyWow64_64Key, "64"}};
  for (const auto& c : cases) {
    view_flag = c.flag;
    EXPECT_TRUE(RegReadString(fake.registry, view_flag, RootKey::kLocalMachine, "SOFTWARE\\Vendor",
                              "Bits", error, text));
    EXPECT_EQ(text, c.bits);
  }
}

}  // namespace
}  // namespace qex
