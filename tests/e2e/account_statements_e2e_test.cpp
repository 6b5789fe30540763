// A packed setup runs the account, share and access-control statements under Wine: a share the
// system refuses and a user it cannot keep are written to the debug log and the run goes on to
// its own exit code; an access list set on a registry key is read back by the test while the
// Wine machine still runs. Wine's account functions keep nothing, so no user or group is looked
// for afterwards.
#include <aclapi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/e2e/script_results.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

constexpr char kAccountsProductCode[] = "{55555555-2222-3333-4444-555555555555}";
constexpr char kAclKey[] = "Software\\QexE2EAccessControl";
constexpr char kUserPassword[] = "Qx-Account-5512";

// Whether the key's access list allows Everyone read and execute, inherited by children.
bool EveryoneReadsTheKey() {
  PACL acl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const std::string name = std::string("CURRENT_USER\\") + kAclKey;
  if (GetNamedSecurityInfoA(name.c_str(), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &acl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
  bool found = false;
  for (DWORD i = 0; acl != nullptr && i < acl->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(acl, i, &ace)) continue;
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
    if (allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE && allowed->Mask == 0x1200A9 &&
        allowed->Header.AceFlags == (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) &&
        EqualSid(const_cast<DWORD*>(&allowed->SidStart), everyone)) {
      found = true;
    }
  }
  FreeSid(everyone);
  LocalFree(descriptor);
  return found;
}

TEST(AccountStatementsTest, FailuresAreLoggedAndAnAccessListIsSet) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kAclKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  SetupFolder setup("e2e_accounts");
  setup.Pack(ProductSource(kAccountsProductCode, "E2E Accounts") +
             Statement("Create Share", {"C:\\windows|", "QexE2EShare", "Shared by a test"}) +
             Statement("Delete Share", {"QexE2EShare"}) +
             Statement("Create User", {"qexe2euser", "E2E User", "Made by a test", "$PASS$",
                                       "FALSE", "TRUE", "FALSE", "", "Administrators"}) +
             Statement("Set Access Control",
                       {std::string("HKEY_CURRENT_USER\\") + kAclKey, "TRUE", "FALSE", "FALSE",
                        "FALSE", "", "TRUE", "FALSE", "TRUE", "FALSE", "FALSE", "FALSE", "FALSE",
                        "TRUE", "FALSE", "FALSE"}) +
             Statement("Terminate with Exit Code", {"7"}));
  setup.AddResource("good.res");
  EXPECT_EQ(setup.Run(std::string("PASS=") + kUserPassword), 7u);
  const bool everyone_reads = EveryoneReadsTheKey();
  RegDeleteKeyA(HKEY_CURRENT_USER, kAclKey);
  EXPECT_TRUE(everyone_reads);
  EXPECT_TRUE(LogMentions(setup,
                          "Create Share: the folder C:\\windows was not shared as "
                          "QexE2EShare on this computer (status 50)"));
  EXPECT_TRUE(LogMentions(setup, "Delete Share: the share QexE2EShare on this computer was not"));
  EXPECT_FALSE(LogMentions(setup, kUserPassword));
}

}  // namespace
}  // namespace qex::e2e
