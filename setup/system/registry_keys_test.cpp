/*
 * Exercises removal and enumeration on a fake registry that can inject failures and counts open
 * handles. The tests create keys by putting values into them, call the functions, then check the
 * result, the error and what remains. Several end by checking that no handle stayed open, which
 * matters because the functions open keys on several paths.
 */
#include "setup/system/registry_keys.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using platform::RootKey;

class RegistryKeysTest : public ::testing::Test {
 protected:
  // Creates the key along with the value; the value's data plays no part in these tests.
  void Put(const std::string& key, const std::string& name) {
    fake.registry.PutString(RootKey::kCurrentUser, key, name, "x");
  }

  platform::FakePlatform fake;
  platform::Platform seams = fake.Seams();
  uint32_t view_flag = 0;
  // No call here is expected to give 99, so a later 0 proves that the function wrote it.
  uint32_t error = 99;
  // A marker that shows whether a failed call touched the output.
  std::string text = "unchanged";
};

TEST_F(RegistryKeysTest, RemovesValuesAndKeysWithoutSubkeys) {
  Put("Software\\Vendor\\App", "v");
  EXPECT_TRUE(RegRemoveValue(*seams.registry, view_flag, RootKey::kCurrentUser,
                             "Software\\Vendor\\App", "v", error));
  EXPECT_EQ(error, 0u);
  // The key still opens here and only the value is missing; the next call fails at opening the
  // key. Both report the same code.
  EXPECT_FALSE(RegRemoveValue(*seams.registry, view_flag, RootKey::kCurrentUser,
                              "Software\\Vendor\\App", "v", error));
  EXPECT_EQ(error, platform::kErrorFileNotFound);
  EXPECT_FALSE(RegRemoveValue(*seams.registry, view_flag, RootKey::kCurrentUser, "Software\\Nobody",
                              "v", error));
  EXPECT_EQ(error, platform::kErrorFileNotFound);

  // Vendor still holds App, so the single-key removal must fail and leave both. Removing App first
  // then lets Vendor go.
  EXPECT_FALSE(
      RegRemoveKey(*seams.registry, view_flag, RootKey::kCurrentUser, "Software\\Vendor", error));
  EXPECT_EQ(error, platform::kErrorAccessDenied);
  EXPECT_TRUE(fake.registry.HasKey(RootKey::kCurrentUser, "Software\\Vendor\\App"));
  EXPECT_TRUE(RegRemoveKey(*seams.registry, view_flag, RootKey::kCurrentUser,
                           "Software\\Vendor\\App", error));
  EXPECT_TRUE(
      RegRemoveKey(*seams.registry, view_flag, RootKey::kCurrentUser, "Software\\Vendor", error));
  EXPECT_FALSE(
      RegRemoveKey(*seams.registry, view_flag, RootKey::kCurrentUser, "Software\\Vendor", error));
  EXPECT_EQ(error, platform::kErrorFileNotFound);
  EXPECT_EQ(fake.registry.open_keys, 0);
}

TEST_F(RegistryKeysTest, RemovesInTheViewOfTheFlag) {
  fake.SetWow64(true);
  // The same key name in both views: with the 64-bit flag only the first may be removed, and the
  // WOW6432Node copy must survive.
  fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\App", "v", "64");
  fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\WOW6432Node\\App", "v", "32");
  view_flag = platform::kKeyWow64_64Key;
  EXPECT_TRUE(RegRemoveValue(*seams.registry, view_flag, RootKey::kLocalMachine, "SOFTWARE\\App",
                             "v", error));
  EXPECT_TRUE(
      RegRemoveKey(*seams.registry, view_flag, RootKey::kLocalMachine, "SOFTWARE\\App", error));
  EXPECT_FALSE(fake.registry.HasKey(RootKey::kLocalMachine, "SOFTWARE\\App"));
  EXPECT_TRUE(fake.registry.Get(RootKey::kLocalMachine, "SOFTWARE\\WOW6432Node\\App", "v"));
}

TEST_F(RegistryKeysTest, RemovesAKeyTreeButNeverARoot) {
  // Sub\Deep forces the walk through more than one level, Other adds a sibling, and Keep lies
  // outside the removed tree.
  Put("Software\\Vendor\\App\\Sub\\Deep", "v");
  Put("Software\\Vendor\\App\\Other", "v");
  Put("Software\\Vendor\\Keep", "v");
  EXPECT_TRUE(RegRemoveKeyTree(*seams.registry, view_flag, RootKey::kCurrentUser,
                               "Software\\Vendor\\App", error));
  EXPECT_FALSE(fake.registry.HasKey(RootKey::kCurrentUser, "Software\\Vendor\\App"));
  EXPECT_TRUE(fake.registry.HasKey(RootKey::kCurrentUser, "Software\\Vendor\\Keep"));
  // The tree is already gone, so opening its top key fails and that error is returned.
  EXPECT_FALSE(RegRemoveKeyTree(*seams.registry, view_flag, RootKey::kCurrentUser,
                                "Software\\Vendor\\App", error));
  EXPECT_EQ(error, platform::kErrorFileNotFound);
  EXPECT_FALSE(RegRemoveKeyTree(*seams.registry, view_flag, RootKey::kCurrentUser, "", error));
  EXPECT_EQ(error, platform::kErrorInvalidData);
  EXPECT_TRUE(fake.registry.HasKey(RootKey::kCurrentUser, "Software\\Vendor\\Keep"));
  // A subkey that cannot go keeps its parent.
  fake.registry.failures[platform::RegistryOperation::kDeleteKey] = platform::kErrorAccessDenied;
  // Every deletion fails now. The failure for Keep is passed over in the walk, and the one for
  // Vendor itself is what the caller gets.
  EXPECT_FALSE(RegRemoveKeyTree(*seams.registry, view_flag, RootKey::kCurrentUser,
                                "Software\\Vendor", error));
  EXPECT_EQ(error, platform::kErrorAccessDenied);
  EXPECT_TRUE(fake.registry.HasKey(RootKey::kCurrentUser, "Software\\Vendor\\Keep"));
  EXPECT_EQ(fake.registry.open_keys, 0);
}

TEST_F(RegistryKeysTest, EnumeratesNamesInOrder) {
  // The empty name is the default value; it shows up as an empty line between the two others. The
  // names are out of alphabetical order, so sorting would be noticed.
  for (const char* name : {"zeta", "", "Alpha"}) Put("Software\\Vendor", name);
  // The capital C tells the orders apart: sorting by byte value would put it first.
  for (const char* sub : {"b", "C", "a"}) Put(std::string("Software\\Vendor\\") + sub, "v");
  EXPECT_TRUE(RegGetValueNames(*seams.registry, view_flag, RootKey::kCurrentUser,
                               "Software\\Vendor", text));
  EXPECT_EQ(text, "zeta\r\n\r\nAlpha");  // as created
  EXPECT_TRUE(
      RegGetKeyNames(*seams.registry, view_flag, RootKey::kCurrentUser, "Software\\Vendor", text));
  EXPECT_EQ(text, "a\r\nb\r\nC");  // sorted
  // A key without subkeys still opens, so the result is true and the earlier names are cleared
  // away.
  EXPECT_TRUE(RegGetKeyNames(*seams.registry, view_flag, RootKey::kCurrentUser,
                             "Software\\Vendor\\a", text));
  EXPECT_EQ(text, "");
  // Set again because the calls above overwrote it.
  text = "unchanged";
  EXPECT_FALSE(RegGetValueNames(*seams.registry, view_flag, RootKey::kCurrentUser,
                                "Software\\Nobody", text));
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(fake.registry.open_keys, 0);
}

TEST_F(RegistryKeysTest, EnumerationEndsAtANameTooLongForTheBuffer) {
  // One character less than the buffer leaves room for the terminating zero, so this name is still
  // readable; a name as long as the buffer is not.
  const std::string longest(platform::kRegistryNameBufferSize - 1, 'b');
  const std::string too_long(platform::kRegistryNameBufferSize, 'c');
  for (const std::string& name : {std::string("a"), longest, too_long, std::string("d")}) {
    Put("Software\\Vendor", name);
  }
  EXPECT_TRUE(RegGetValueNames(*seams.registry, view_flag, RootKey::kCurrentUser,
                               "Software\\Vendor", text));
  // "d" was created after the name that is too long and is lost with it, yet the call still
  // reports true.
  EXPECT_EQ(text, "a\r\n" + longest);
}

}  // namespace
}  // namespace qex
