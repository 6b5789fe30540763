#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/win32/win32_access_control.h"
#include "platform/win32/win32_accounts.h"
#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

constexpr char kAccountsWin32Log[] = "C:\\setup.log";

// The account statements with the real account and access-control seams; the debug log goes to
// the fake file system. Wine keeps no users, groups or shares, so only what it does for real is
// checked: access lists of registry keys and the failures it reports.
class AccountStatementsWin32Test : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ctx.seams.accounts = &accounts;
    ctx.seams.access_control = &access_control;
    LogTo(kAccountsWin32Log);
  }
  std::string Log() { return fake.file_system.files[kAccountsWin32Log]; }

  platform::Win32Accounts accounts;
  platform::Win32AccessControl access_control;
};

// A share the system refuses (Wine: status 50, not supported) is reported in the debug log, and
// the run goes on.
TEST_F(AccountStatementsWin32Test, ARefusedShareIsLoggedAndTheRunGoesOn) {
  Load({"Create Share|C:\\windows{bar}|QexTestShare|A test share", "Delete Share|QexTestShare",
        "Set Variable|AFTER|reached"});
  Run();
  EXPECT_EQ(Var("AFTER"), "reached");
  EXPECT_EQ(ctx.ExitCode, std::nullopt);
  if (access_control.FindShare("", "QexTestShare") == 0) {
    GTEST_SKIP() << "this system keeps shares";
  }
  EXPECT_NE(Log().find("Create Share: the folder C:\\windows was not shared as QexTestShare on "
                       "this computer (status 50)"),
            std::string::npos)
      << Log();
  EXPECT_NE(Log().find("Delete Share: the share QexTestShare on this computer was not found"),
            std::string::npos)
      << Log();
}

// Everyone gets read rights on a registry key; the list is read back through the seam.
TEST_F(AccountStatementsWin32Test, SetAccessControlOnARegistryKey) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\QexSetAccessControlTest", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  Load(
      {"Set Access Control|HKEY_CURRENT_USER\\Software\\QexSetAccessControlTest|TRUE|FALSE|FALSE|"
       "FALSE||TRUE|FALSE|TRUE|FALSE|FALSE|FALSE|FALSE|TRUE|FALSE|FALSE"});
  Run();
  std::optional<platform::AccessList> list;
  const uint32_t read =
      access_control.ReadAccessList(platform::SecuredObjectKind::kRegistryKey,
                                    "CURRENT_USER\\Software\\QexSetAccessControlTest", list);
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\QexSetAccessControlTest");
  ASSERT_EQ(read, 0u) << Log();
  ASSERT_TRUE(list.has_value());
  const platform::AccessEntry everyone = platform::AllowedEntry(
      "S-1-1-0", 0x1200A9, platform::kObjectInherit | platform::kContainerInherit);
  EXPECT_NE(std::ranges::find(list->entries, everyone), list->entries.end()) << Log();
}

}  // namespace
}  // namespace qex
