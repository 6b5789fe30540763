/*
 * Tests the local account functions against the fake platform, which keeps users, groups, a list
 * of calls and the log file in memory. Most tests create accounts through the fixture, run one
 * function and then inspect the fake's records, so they check the effect as well as the returned
 * status. The last test covers SecretText, which carries the password into CreateLocalUser.
 */
#include "setup/integration/accounts/local_accounts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

// Leaves the server empty, which means this computer, and the three Booleans false.
NewLocalUser Named(const std::string& name, std::vector<std::string> groups = {}) {
  NewLocalUser user;
  user.name = name;
  user.groups = std::move(groups);
  return user;
}

// Gives each test its own fake platform and a log that writes into the fake's file system.
class LocalAccountsTest : public ::testing::Test {
 protected:
  // The password is taken by value because SecretText empties the string it is built from.
  uint32_t Create(const NewLocalUser& user, std::string password = "Secret-1") {
    const platform::SecretText secret(password);
    return CreateLocalUser(fake.Seams(), log, user, secret);
  }
  // A failed lookup marks the test as failed but does not stop it; the SID returned may then be
  // empty.
  std::string SidOf(const std::string& name) {
    std::string sid;
    EXPECT_EQ(GetAccountSid(fake.accounts, "", name, sid), 0u) << name;
    return sid;
  }
  bool LogHas(const std::string& text) {
    // Indexing the map creates an empty entry when nothing has been logged yet, so the search
    // simply finds nothing.
    const std::string log = fake.file_system.files[kLog];
    return log.find(text) != std::string::npos;
  }
  void SetUp() override {
    fake.system_info.windows_nt = false;
    log.SetPath(kLog);
  }

  static constexpr char kLog[] = "C:\\setup.log";
  platform::FakePlatform fake;
  // Declared after fake because it is built from the addresses of fake's members.
  DebugLog log{&fake.file_system, &fake.locale, &fake.system_info};
};

TEST_F(LocalAccountsTest, UserFlagsFollowEachBooleanAndTheRecordKeepsItsTexts) {
  // Each Boolean is tested alone and then all together. Alone they add 0x40, 0x10000 and 0x2 to
  // the base value 0x1, and the sum of all is 0x10043.
  const struct {
    bool cannot_change, never_expires, disabled;
    uint32_t flags;
  } cases[] = {
      {false, false, false, 0x1}, {true, false, false, 0x41},  {false, true, false, 0x10001},
      {false, false, true, 0x3},  {true, true, true, 0x10043},
  };
  int number = 0;
  for (const auto& c : cases) {
    // A new name for each case is needed because all cases share one fake, which refuses a user
    // that already exists.
    const std::string name = "user" + std::to_string(++number);
    SCOPED_TRACE(name);
    NewLocalUser user = Named(name);
    user.full_name = "Full " + name;
    user.comment = "About " + name;
    user.cannot_change_password = c.cannot_change;
    user.password_never_expires = c.never_expires;
    user.disabled = c.disabled;
    ASSERT_EQ(Create(user), 0u);
    const std::optional<platform::UserAccount> stored = fake.accounts.FindUser("", name);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->flags, c.flags);
    EXPECT_EQ(stored->full_name, "Full " + name);
    EXPECT_EQ(stored->comment, "About " + name);
    EXPECT_EQ(stored->privilege, platform::kUserPrivilegeUser);
    EXPECT_EQ(stored->account_expires, platform::kAccountNeverExpires);
    // The fake keeps users under upper-case names, so "user1" is found as "USER1".
    EXPECT_EQ(fake.accounts.users.at({"", "USER" + std::to_string(number)}).password, "Secret-1");
  }
}

// English built-in group names reach the groups under the names the system gives them.
TEST_F(LocalAccountsTest, GroupsByEnglishNameOnAGermanSystem) {
  fake.accounts.SetGermanNames();
  ASSERT_EQ(CreateLocalGroup(fake.accounts, "", "Buchhaltung", "Accounting"), 0u);
  // The list mixes built-in names in different case, a group created above under its own name, and
  // one that does not exist. "Nirgendwo" stands before "Guests" to show that a failed group does
  // not end the loop, and the result is still 0.
  ASSERT_EQ(
      Create(Named("anna", {"administrators", "USERS", "Buchhaltung", "Nirgendwo", "Guests"})), 0u);
  EXPECT_EQ(fake.accounts.GroupsOf("", SidOf("anna")),
            (std::vector<std::string>{"Administratoren", "Benutzer", "Buchhaltung", "Gaeste"}));
  EXPECT_TRUE(LogHas("the user anna was not put in the group Nirgendwo (status 2220)"));
}

// A user that already existed under the name keeps its groups: the setup's groups (here the
// administrators) are not given to it.
TEST_F(LocalAccountsTest, FailedUserIsPutInNoGroup) {
  // Creation fails in two ways: the name is taken, or the fake is told to return error 5.
  const struct {
    const char* label;
    bool exists;
    uint32_t add_error;
    uint32_t status;
  } cases[] = {
      {"existing user", true, 0, platform::kNerrUserExists},
      {"access denied", false, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    // Fresh accounts and an empty file system keep the first case's user and log line from
    // satisfying the second case.
    fake.accounts = platform::FakeAccounts();
    fake.file_system.files.clear();
    if (c.exists) {
      // The existing user is created without groups, so a member found in Administrators later
      // could only come from the second call.
      ASSERT_EQ(Create(Named("guest1")), 0u);
    }
    fake.accounts.add_user_error = c.add_error;
    // Cleared after the preparation, so the list holds just what the tested call did. A single
    // "NetUserAdd guest1" proves that no SID or group lookup followed.
    fake.accounts.calls.clear();
    EXPECT_EQ(Create(Named("guest1", {"Administrators"})), c.status);
    EXPECT_EQ(fake.accounts.calls, std::vector<std::string>{"NetUserAdd guest1"});
    EXPECT_TRUE(fake.accounts.FindGroup("", "Administrators")->members.empty());
    EXPECT_TRUE(LogHas("the user guest1 on this computer was not created (status " +
                       std::to_string(c.status) + "); it is put in no group"));
  }
}

TEST_F(LocalAccountsTest, GroupMemberNeedsBothNamesAndAKnownAccount) {
  ASSERT_EQ(Create(Named("bob")), 0u);
  fake.accounts.calls.clear();
  EXPECT_EQ(AddLocalGroupMember(fake.accounts, log, "", "bob", ""), 0u);
  EXPECT_EQ(AddLocalGroupMember(fake.accounts, log, "", "", "Users"), 0u);
  // An empty account or group returns before the seam is reached, so no call is recorded.
  EXPECT_TRUE(fake.accounts.calls.empty());
  EXPECT_EQ(AddLocalGroupMember(fake.accounts, log, "", "nobody", "Users"), 0u);
  EXPECT_TRUE(fake.accounts.FindGroup("", "Users")->members.empty());
  EXPECT_TRUE(LogHas("the account nobody was not found on this computer (status 1332)"));
  EXPECT_EQ(AddLocalGroupMember(fake.accounts, log, "", "bob", "Users"), 0u);
  // Adding the same account twice passes the system's code through instead of turning it into 0,
  // and the group still has one member.
  EXPECT_EQ(AddLocalGroupMember(fake.accounts, log, "", "bob", "Users"),
            platform::kErrorMemberInAlias);
  EXPECT_EQ(fake.accounts.FindGroup("", "Users")->members, std::vector<std::string>{SidOf("bob")});
}

// English names only, in any case; a localized name or one with a blank more is no built-in group.
TEST_F(LocalAccountsTest, BuiltinGroupSids) {
  const std::pair<const char*, const char*> cases[] = {
      {"Administrators", "S-1-5-32-544"},
      {"backup operators", "S-1-5-32-551"},
      {"Remote Desktop Users", "S-1-5-32-555"},
      {"users", "S-1-5-32-545"},
      {"Administratoren", ""},
      {"Administrators ", ""},
      {"", ""},
  };
  for (const auto& [name, sid] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GetBuiltinGroupSid(fake.locale, name), sid);
  }
}

TEST_F(LocalAccountsTest, SidToAccountNameGivesTheLocalName) {
  std::string name;
  EXPECT_TRUE(SidToAccountName(fake.accounts, "S-1-5-32-544", name));
  EXPECT_EQ(name, "Administrators");
  fake.accounts.SetGermanNames();
  EXPECT_TRUE(SidToAccountName(fake.accounts, "S-1-5-32-544", name));
  EXPECT_EQ(name, "Administratoren");
  // A known value shows that neither failure, an unknown SID or text that is no SID, overwrites
  // the output.
  name = "kept";
  EXPECT_FALSE(SidToAccountName(fake.accounts, "S-1-5-32-999", name));
  EXPECT_FALSE(SidToAccountName(fake.accounts, "no sid", name));
  EXPECT_EQ(name, "kept");
}

TEST_F(LocalAccountsTest, GroupsAndUsersAreCreatedAndDeleted) {
  EXPECT_EQ(CreateLocalGroup(fake.accounts, "", "Team", "Our team"), 0u);
  // Created as "Team", found as "team" and deleted as "TEAM": the fake ignores case in group
  // names. The second deletion then reports that the group is gone.
  EXPECT_EQ(fake.accounts.FindGroup("", "team")->comment, "Our team");
  EXPECT_EQ(CreateLocalGroup(fake.accounts, "", "Team", ""), platform::kNerrGroupExists);
  EXPECT_EQ(DeleteLocalGroup(fake.accounts, "", "TEAM"), 0u);
  EXPECT_EQ(DeleteLocalGroup(fake.accounts, "", "Team"), platform::kNerrGroupNotFound);
  ASSERT_EQ(Create(Named("carl")), 0u);
  EXPECT_EQ(DeleteLocalUser(fake.accounts, "", "carl"), 0u);
  EXPECT_EQ(DeleteLocalUser(fake.accounts, "", "carl"), platform::kNerrUserNotFound);
}

TEST_F(LocalAccountsTest, AMissingLibraryRaisesAnErrorNamingIt) {
  fake.accounts.missing = "netapi32.dll";
  // The unary plus turns each lambda into a plain function pointer; without it the three would
  // have different types and could not share one list.
  const auto calls = {
      +[](platform::Accounts& a) { CreateLocalGroup(a, "", "g", ""); },
      +[](platform::Accounts& a) { DeleteLocalGroup(a, "", "g"); },
      +[](platform::Accounts& a) { DeleteLocalUser(a, "", "u"); },
  };
  for (auto call : calls) {
    try {
      call(fake.accounts);
      // Reached only when the call did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const platform::MissingSystemFunction& error) {
      EXPECT_NE(std::string(error.what()).find("netapi32.dll"), std::string::npos);
    }
  }
}

TEST(SecretTextTest, TakesTheTextOverAndWipesTheSource) {
  // Two lengths are used because common string implementations keep a short text inside the object
  // and a long one on the heap.
  for (std::string text : {std::string("short"), std::string(100, 'p')}) {
    const size_t size = text.size();
    const std::string original = text;
    // Taken before SecretText empties the string, so that the old storage can be checked for zeros
    // afterwards.
    const char* bytes = text.data();
    const platform::SecretText secret(text);
    EXPECT_EQ(secret.Reveal(), original);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(std::string(bytes, size), std::string(size, '\0'));
  }
}

}  // namespace
}  // namespace qex
