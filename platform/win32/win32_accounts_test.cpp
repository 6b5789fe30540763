/*
 * Runs account lookups against the real system and checks the errors raised when a library or
 * function cannot be bound. Creating and deleting users or groups is not exercised here.
 */
#include "platform/win32/win32_accounts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/bound_function.h"

namespace platform {
namespace {

// Wine's account functions keep no users or groups; what it does for real is its well-known
// accounts, their SIDs and the process's user.
TEST(Win32AccountsTest, WellKnownSidsAndTheirNames) {
  Win32Accounts accounts;
  // These are the English names, so the test depends on a system that does not localize them.
  const std::pair<const char*, const char*> cases[] = {
      {"S-1-1-0", "Everyone"},
      {"S-1-5-32-544", "Administrators"},
      {"S-1-5-32-545", "Users"},
      {"S-1-5-18", "SYSTEM"},
  };
  // Each pair is checked in both directions, from SID to name and back.
  for (const auto& [sid, name] : cases) {
    SCOPED_TRACE(sid);
    EXPECT_EQ(accounts.AccountName(sid), std::optional<std::string>(name));
    std::string found;
    ASSERT_EQ(accounts.AccountSid("", name, found), 0u);
    EXPECT_EQ(found, sid);
  }
  EXPECT_EQ(accounts.AccountName("not a SID"), std::nullopt);
  // The preset text shows that a failed lookup leaves the output untouched.
  std::string sid = "kept";
  EXPECT_NE(accounts.AccountSid("", "QexNoSuchAccount", sid), 0u);
  EXPECT_EQ(sid, "kept");
}

TEST(Win32AccountsTest, TheProcessUserHasASidAndAName) {
  Win32Accounts accounts;
  const std::string sid = accounts.ProcessUserSid();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(sid.rfind("S-1-5-", 0), 0u) << sid;
  const std::optional<std::string> name = accounts.AccountName(sid);
  ASSERT_TRUE(name.has_value());
  EXPECT_FALSE(name->empty());
  EXPECT_EQ(name->find('\\'), std::string::npos);
}

TEST(Win32AccountsTest, AMissingLibraryOrFunctionIsNamed) {
  LazyLibrary missing_library("qexnosuchlibrary.dll");
  LazyLibrary kernel32("kernel32.dll");
  using Function = void(WINAPI*)();
  try {
    BoundFunction<Function>(missing_library, "qexnosuchlibrary.dll", "Anything");
    // Reached only if nothing was thrown; it records the failure without ending the test.
    ADD_FAILURE() << "no error";
  } catch (const MissingSystemFunction& error) {
    EXPECT_STREQ(error.what(), "The system library qexnosuchlibrary.dll cannot be loaded");
  }
  try {
    BoundFunction<Function>(kernel32, "kernel32.dll", "QexNoSuchFunction");
    ADD_FAILURE() << "no error";
  } catch (const MissingSystemFunction& error) {
    EXPECT_STREQ(error.what(), "The function QexNoSuchFunction is missing from kernel32.dll");
  }
  // The same library object still works after a failed lookup. The pointer is only compared, since
  // Function does not describe the real signature.
  EXPECT_NE(BoundFunction<Function>(kernel32, "kernel32.dll", "GetTickCount"), nullptr);
}

}  // namespace
}  // namespace platform
