/*
 * Round-trips an access list through a real registry key and checks that absent objects give a
 * non-zero status. The fixture creates the key under the current user before each test and removes
 * it afterwards, so a test starts with the key present and works on it by name alone.
 */
#include "platform/win32/win32_access_control.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/win32_accounts.h"

namespace platform {
namespace {

constexpr wchar_t kAclTestKey[] = L"Software\\QexAccessControlTest";
// The same key as kAclTestKey in the spelling that named-object security calls use, with the root
// as text instead of an HKEY. The two must change together.
constexpr char kAclSecurityName[] = "CURRENT_USER\\Software\\QexAccessControlTest";

class Win32AccessControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kAclTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The key stays in the registry after its handle is closed, and the tests reach it by name.
    RegCloseKey(key);
  }
  // RegDeleteKeyW refuses a key that has subkeys, so tests must not leave any below it.
  void TearDown() override { RegDeleteKeyW(HKEY_CURRENT_USER, kAclTestKey); }

  Win32AccessControl access_control;
};

// An access list set on a registry key is read back as it was written, in the same run.
TEST_F(Win32AccessControlTest, AnAccessListOnARegistryKeyIsReadBack) {
  std::optional<AccessList> before;
  ASSERT_EQ(access_control.ReadAccessList(SecuredObjectKind::kRegistryKey, kAclSecurityName, before),
            0u);
  // The second entry keeps the process's own user on the list, with a mask that covers every bit
  // of the first one.
  const AccessList written{{
      AllowedEntry("S-1-1-0", 0x20019, kContainerInherit),
      AllowedEntry(Win32Accounts().ProcessUserSid(), 0xF003F, kContainerInherit),
  }};
  ASSERT_EQ(access_control.WriteAccessList(SecuredObjectKind::kRegistryKey, kAclSecurityName, written),
            0u);
  std::optional<AccessList> after;
  ASSERT_EQ(access_control.ReadAccessList(SecuredObjectKind::kRegistryKey, kAclSecurityName, after),
            0u);
  EXPECT_EQ(after, std::optional<AccessList>(written));
}

TEST_F(Win32AccessControlTest, AMissingObjectIsNotFound) {
  std::optional<AccessList> list;
  EXPECT_NE(access_control.ReadAccessList(SecuredObjectKind::kRegistryKey,
                                          "CURRENT_USER\\Software\\QexNoSuchKey", list),
            0u);
  EXPECT_NE(access_control.WriteAccessList(SecuredObjectKind::kFile, "C:\\QexNoSuchFolder\\x",
                                           AccessList{}),
            0u);
}

}  // namespace
}  // namespace platform
