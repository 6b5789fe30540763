/*
 * Exercises the registry classes against the real registry of the machine. Values, enumeration and
 * deletion are tried under the current user, while the two registry views need a key under the
 * local machine and so the right to write there. Each test that makes keys first removes what an
 * earlier, broken run may have left, since leftover names would shift the enumeration and leftover
 * values would show up in the wrong view.
 */
#include "platform/win32/win32_registry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_system_info.h"

namespace platform {
namespace {

using namespace std::string_literals;

constexpr char kTestKey[] = "Software\\QexRegistryTest";
// Lies under the local machine's SOFTWARE key, which 64-bit Windows keeps separately for each
// view.
constexpr char kViewKey[] = "SOFTWARE\\QexRegistryViewTest";

// Removes a test key and its subkeys (one level deep, as the tests make them).
void RemoveTree(Win32Registry& registry, RootKey root, const std::string& path, uint32_t view) {
  std::unique_ptr<RegistryKey> key;
  if (registry.OpenKey(root, path, kKeyRead | view, key) == kErrorSuccess) {
    std::string name;
    // Index 0 is asked for each time because a deletion moves the remaining names down; counting
    // up would skip every second one. A failed deletion also ends the loop, which would otherwise
    // meet the same name forever.
    while (key->SubKeyNameAt(0, name) == kErrorSuccess &&
           key->DeleteSubKey(name, view) == kErrorSuccess) {
    }
  }
  // An open handle keeps a deleted key in existence until it is closed, so it goes first.
  key.reset();
  registry.DeleteKey(root, path, view);
}

bool SixtyFourBitWindows() {
  // The native call is needed because GetSystemInfo tells a 32-bit process on 64-bit Windows about
  // the emulated processor. Only x64 counts as 64-bit here.
  SYSTEM_INFO info;
  GetNativeSystemInfo(&info);
  return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
}

TEST(Win32RegistryTest, ValuesRoundTrip) {
  Win32Registry registry;
  RemoveTree(registry, RootKey::kCurrentUser, kTestKey, 0);
  std::unique_ptr<RegistryKey> key;
  // Creating the subkey creates its parent on the way. The parent is then opened by itself with
  // both rights, as the cases write and read through one handle.
  ASSERT_EQ(
      registry.CreateKey(RootKey::kCurrentUser, std::string(kTestKey) + "\\Sub", kKeyWrite, key),
      kErrorSuccess);
  key.reset();
  ASSERT_EQ(registry.OpenKey(RootKey::kCurrentUser, kTestKey, kKeyRead | kKeyWrite, key),
            kErrorSuccess);
  // The data covers a text without its terminator, zero bytes inside a list and at both ends of
  // binary data, and the unnamed default value. The `s` literals keep those zeros, where a plain
  // literal would stop at the first.
  const struct {
    std::string name;
    uint32_t type;
    std::string data;
  } cases[] = {
      {"sz", kRegSz, "text\0"s},           {"bare", kRegSz, "whole"},
      {"multi", kRegMultiSz, "A\0B\0\0"s}, {"dword", kRegDword, "\x04\x03\x02\x01"s},
      {"binary", kRegBinary, "\0\xFF\0"s}, {"qword", kRegQword, "\1\2\3\4\5\6\7\x08"s},
      {"", kRegExpandSz, "%WINDIR%\0"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(key->SetValue(c.name, c.type, c.data), kErrorSuccess);
    RegistryValue value;
    ASSERT_EQ(key->QueryValue(c.name, value), kErrorSuccess);
    EXPECT_EQ(value.type, c.type);
    // Windows adds the terminating zero a text was stored without.
    EXPECT_TRUE(value.data == c.data || value.data == c.data + '\0');
  }
  RegistryValue value;
  EXPECT_EQ(key->QueryValue("missing", value), kErrorFileNotFound);
  // The second deletion shows that the first one really removed the value.
  EXPECT_EQ(key->DeleteValue("sz"), kErrorSuccess);
  EXPECT_EQ(key->DeleteValue("sz"), kErrorFileNotFound);

  std::string name;
  EXPECT_EQ(key->SubKeyNameAt(0, name), kErrorSuccess);
  EXPECT_EQ(name, "Sub");
  // With "Sub" as the only subkey, index 1 is the first one past the end.
  EXPECT_EQ(key->SubKeyNameAt(1, name), kErrorNoMoreItems);
  // A key with subkeys stays.
  EXPECT_NE(registry.DeleteKey(RootKey::kCurrentUser, kTestKey, 0), kErrorSuccess);
  EXPECT_EQ(key->DeleteSubKey("Sub", 0), kErrorSuccess);
  key.reset();
  EXPECT_EQ(registry.DeleteKey(RootKey::kCurrentUser, kTestKey, 0), kErrorSuccess);
  EXPECT_EQ(registry.OpenKey(RootKey::kCurrentUser, kTestKey, kKeyRead, key), kErrorFileNotFound);
}

TEST(Win32RegistryTest, NamesTooLongForTheEnumerationBuffer) {
  Win32Registry registry;
  RemoveTree(registry, RootKey::kCurrentUser, kTestKey, 0);
  std::unique_ptr<RegistryKey> key;
  ASSERT_EQ(registry.CreateKey(RootKey::kCurrentUser, kTestKey, kKeyRead | kKeyWrite, key),
            kErrorSuccess);
  // The longest name that fits: the buffer's last character is left for the terminator.
  const std::string longest(kRegistryNameBufferSize - 1, 'b');
  ASSERT_EQ(key->SetValue(longest, kRegSz, "x\0"s), kErrorSuccess);
  std::string name;
  EXPECT_EQ(key->ValueNameAt(0, name), kErrorSuccess);
  EXPECT_EQ(name, longest);
  // Removed so that the longer name below is the only value and sits at index 0.
  ASSERT_EQ(key->DeleteValue(longest), kErrorSuccess);
  // One character more is still a valid value name for the registry, but leaves no room for the
  // terminator in the enumeration buffer.
  ASSERT_EQ(key->SetValue(std::string(kRegistryNameBufferSize, 'c'), kRegSz, "x\0"s),
            kErrorSuccess);
  EXPECT_EQ(key->ValueNameAt(0, name), kErrorMoreData);
  key.reset();
  EXPECT_EQ(registry.DeleteKey(RootKey::kCurrentUser, kTestKey, 0), kErrorSuccess);
}

// Gives each test a key that is absent from both views at the start, and clears both again at the
// end.
class Win32RegistryViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 32-bit process outside WOW64 means 32-bit Windows. Skipping here keeps the test body from
    // running.
    if (sizeof(void*) == 4 && !system_info.IsWow64()) {
      GTEST_SKIP() << "32-bit Windows has one registry view";
    }
    for (uint32_t view : {kKeyWow64_64Key, kKeyWow64_32Key}) {
      RemoveTree(registry, RootKey::kLocalMachine, kViewKey, view);
    }
  }
  void TearDown() override {
    for (uint32_t view : {kKeyWow64_64Key, kKeyWow64_32Key}) {
      RemoveTree(registry, RootKey::kLocalMachine, kViewKey, view);
    }
  }

  // A missing key and a missing value both read as "(none)", which differs from the data the tests
  // store.
  std::string Read(uint32_t view, const std::string& path, const std::string& name) {
    std::unique_ptr<RegistryKey> key;
    RegistryValue value;
    if (registry.OpenKey(RootKey::kLocalMachine, path, kKeyRead | view, key) != kErrorSuccess ||
        key->QueryValue(name, value) != kErrorSuccess) {
      return "(none)";
    }
    return value.data;
  }

  Win32Registry registry;
  Win32SystemInfo system_info;
};

TEST_F(Win32RegistryViewTest, IsWow64ForA32BitProcessOn64BitWindows) {
  // True for a 32-bit build on x64 Windows and false for a 64-bit build, whatever the system.
  EXPECT_EQ(system_info.IsWow64(), sizeof(void*) == 4 && SixtyFourBitWindows());
}

TEST_F(Win32RegistryViewTest, AValueOfOneViewIsNotSeenInTheOther) {
  std::unique_ptr<RegistryKey> key;
  ASSERT_EQ(registry.CreateKey(RootKey::kLocalMachine, kViewKey, kKeyWrite | kKeyWow64_64Key, key),
            kErrorSuccess);
  ASSERT_EQ(key->SetValue("Bits", kRegSz, "64\0"s), kErrorSuccess);
  key.reset();
  EXPECT_EQ(Read(kKeyWow64_64Key, kViewKey, "Bits"), "64\0"s);
  // The key itself is missing in this view, as it was created in the other one only.
  EXPECT_EQ(Read(kKeyWow64_32Key, kViewKey, "Bits"), "(none)");

  ASSERT_EQ(registry.CreateKey(RootKey::kLocalMachine, kViewKey, kKeyWrite | kKeyWow64_32Key, key),
            kErrorSuccess);
  ASSERT_EQ(key->SetValue("Bits", kRegSz, "32\0"s), kErrorSuccess);
  key.reset();
  EXPECT_EQ(Read(kKeyWow64_32Key, kViewKey, "Bits"), "32\0"s);
  // Writing "32" must leave the "64" in place; a view bit lost on the way would make both writes
  // land in one key.
  EXPECT_EQ(Read(kKeyWow64_64Key, kViewKey, "Bits"), "64\0"s);

  // Deleting in one view leaves the other.
  EXPECT_EQ(registry.DeleteKey(RootKey::kLocalMachine, kViewKey, kKeyWow64_64Key), kErrorSuccess);
  // Read after the deletion in both views, to tell a deletion in the asked view from one in the
  // process's own.
  EXPECT_EQ(Read(kKeyWow64_64Key, kViewKey, "Bits"), "(none)");
  EXPECT_EQ(Read(kKeyWow64_32Key, kViewKey, "Bits"), "32\0"s);
}

}  // namespace
}  // namespace platform
