/*
 * Runs account, share and access-control statements as script text against fake system seams, then
 * checks what the fakes hold and what the debug log says. The fixture sends the log to a file in
 * the fake file system, and RunToEnd adds a last statement that sets AFTER, which shows whether
 * the run went on past a failure. Table tests reuse one fixture for all their cases, so they reset
 * the fake state that a case depends on, or rely on the order of the cases on purpose.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "setup/integration/access_control/access_entries.h"
#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using platform::AccessEntry;
using platform::AccessList;
using platform::SecuredObjectKind;

// Both the log's target and the key under which LogHas finds its text in the fake file system.
constexpr char kAccountsLog[] = "C:\\setup.log";
// The inheritance that entries are expected to carry unless a case says otherwise; printers do.
constexpr uint8_t kBothInherit = platform::kObjectInherit | platform::kContainerInherit;

// Fills in the name alone, for accounts that a test puts into the fake directly instead of through
// a statement.
platform::UserAccount UserNamed(const std::string& name) {
  platform::UserAccount user;
  user.name = name;
  return user;
}

class AccountStatementsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    LogTo(kAccountsLog);
  }
  // Runs the statements and then one that marks the run as gone on.
  void RunToEnd(std::vector<std::string> statements) {
    // The marker goes last, so a statement that ends the run keeps it from being executed.
    statements.push_back("Set Variable|AFTER|reached");
    Load(statements);
    Run();
  }
  bool LogHas(const std::string& text) {
    // Indexing makes an empty entry when no log was written, so the answer is then false rather
    // than an exception.
    return fake.file_system.files[kAccountsLog].find(text) != std::string::npos;
  }
  // A missing user fails the test by name and yields a default record, so the checks that follow
  // can still run.
  platform::UserAccount User(const std::string& name, const std::string& server = "") {
    std::optional<platform::UserAccount> user = fake.accounts.FindUser(server, name);
    EXPECT_TRUE(user.has_value()) << name;
    return user.value_or(platform::UserAccount{});
  }
  // Reads the fake's table directly, where names are keyed in upper case: pass "KARL" for the user
  // karl. An unknown name throws. Users on another server are not found here, since the server
  // half of the key is empty.
  std::string SidOf(const std::string& name) { return fake.accounts.users.at({"", name}).sid; }
};

// Full name, comment and password each reach their own field of the user record.
TEST_F(AccountStatementsTest, CreateUserFillsEachFieldOfTheRecord) {
  // PW itself contains a variable, so the expected password Pa55-anna shows that both levels were
  // expanded.
  RunToEnd({"Set Variable|WHO|anna", "Set Variable|PW|Pa55-$WHO$",
            "Create User|$WHO$|Anna $WHO$|Keeps the books|$PW$|FALSE|FALSE|FALSE||"});
  const platform::UserAccount user = User("anna");
  EXPECT_EQ(user.full_name, "Anna anna");
  EXPECT_EQ(user.comment, "Keeps the books");
  EXPECT_EQ(fake.accounts.users.at({"", "ANNA"}).password, "Pa55-anna");
  EXPECT_EQ(Var("AFTER"), "reached");
}

// The three translation lists are parallel: entry i of each belongs together, and all three
// entries carry the same statement id. Their order therefore decides which text of the statement
// each one translates.
TEST_F(AccountStatementsTest, LocalizedTextsAreTheStatementsFirstSecondAndThird) {
  // Statement 2 (Create User) translates its full name, comment and group list.
  const std::string id = "{00000000-0000-0000-0000-000000000002}";
  for (int i = 0; i < 3; ++i) ctx.Translations.Keys.Add(id);
  ctx.Translations.Originals = {"Operator", "Runs the service", "Power Users"};
  // The group's translation is deliberately a different built-in group, so the membership checked
  // below shows that the translated list was used for joining.
  ctx.Translations.Translated = {"Bediener", "Betreibt den Dienst", "Administrators"};
  RunToEnd({"Set Variable|LANGUAGE|German",
            "Create User|svc|Operator|Runs the service|pw|FALSE|FALSE|FALSE||Power Users"});
  const platform::UserAccount user = User("svc");
  EXPECT_EQ(user.full_name, "Bediener");
  EXPECT_EQ(user.comment, "Betreibt den Dienst");
  EXPECT_EQ(fake.accounts.GroupsOf("", SidOf("SVC")), std::vector<std::string>{"Administrators"});
}

// Each truth parameter adds one flag to kUserFlagScript, which is expected even when all three are
// false. The last case also shows that -1 counts as true.
TEST_F(AccountStatementsTest, CreateUserFlagsFollowTheirParameters) {
  const struct {
    const char* booleans;
    uint32_t flags;
  } cases[] = {
      {"FALSE|FALSE|FALSE", platform::kUserFlagScript},
      {"TRUE|FALSE|FALSE", platform::kUserFlagScript | platform::kUserFlagPasswordCannotChange},
      {"FALSE|TRUE|FALSE", platform::kUserFlagScript | platform::kUserFlagPasswordNeverExpires},
      {"FALSE|FALSE|TRUE", platform::kUserFlagScript | platform::kUserFlagAccountDisabled},
      {"-1|TRUE|TRUE", platform::kUserFlagScript | platform::kUserFlagPasswordCannotChange |
                           platform::kUserFlagPasswordNeverExpires |
                           platform::kUserFlagAccountDisabled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.booleans);
    // Every case creates the same user; left in place, the earlier one would make the creation
    // fail and its old flags would be checked.
    fake.accounts.users.clear();
    RunToEnd({std::string("Create User|u|||pw|") + c.booleans + "||"});
    EXPECT_EQ(User("u").flags, c.flags);
    EXPECT_EQ(User("u").account_expires, platform::kAccountNeverExpires);
  }
}

// The group list is comma text of comma-text items (a name with a blank is quoted in its item);
// the first field of each names a group, and the built-in groups are found under their local
// names.
TEST_F(AccountStatementsTest, CreateUserJoinsTheGroupsUnderTheirLocalNames) {
  fake.accounts.SetGermanNames();
  // Buchhaltung is not built in, so it has to exist before the statement can put anyone in it.
  ASSERT_EQ(fake.accounts.AddGroup("", "Buchhaltung", ""), 0u);
  // Unquoted once, the list has four items: administrators,Administratoren then "Power Users",x,y
  // then Buchhaltung then Unknown. Their first fields are administrators, Power Users, Buchhaltung
  // and Unknown, and the first two are found as Administratoren and Hauptbenutzer.
  RunToEnd({"Set Variable|EXTRA|Buchhaltung",
            "Create User|karl|||pw|FALSE|FALSE|FALSE||"
            "\"administrators,Administratoren\",\"\"\"Power Users\"\",x,y\",$EXTRA$,Unknown"});
  // The three good groups are joined although Unknown fails; that failure is merely logged.
  EXPECT_EQ(fake.accounts.GroupsOf("", SidOf("KARL")),
            (std::vector<std::string>{"Administratoren", "Buchhaltung", "Hauptbenutzer"}));
  EXPECT_TRUE(
      LogHas("CreateLocalUser: the user karl was not put in the group Unknown (status 2220)"));
}

// A user that could not be made (one of the name existed already) is not put into the groups:
// the existing account does not become an administrator.
TEST_F(AccountStatementsTest, AUserThatWasNotCreatedJoinsNoGroup) {
  // Takes the name beforehand, so that the statement's own creation fails with status 2224.
  ASSERT_EQ(fake.accounts.AddUser("", UserNamed("guest1"), "old"), 0u);
  RunToEnd({"Create User|guest1|||pw|FALSE|FALSE|FALSE||Administrators"});
  EXPECT_TRUE(fake.accounts.GroupsOf("", SidOf("GUEST1")).empty());
  EXPECT_TRUE(
      LogHas("CreateLocalUser: the user guest1 on this computer was not created (status 2224); "
             "it is put in no group"));
  EXPECT_EQ(Var("AFTER"), "reached");
}

// The password goes to the system only: never to the debug log or a file, whether the user is
// made or not, nor to any program's command line.
TEST_F(AccountStatementsTest, ThePasswordReachesOnlyTheSystem) {
  constexpr char kPassword[] = "Tr0ub4dor&3";
  // The refused creation comes first and the successful one last, because the check after the loop
  // reads the user left by the final pass.
  for (const uint32_t add_error : {5u, 0u}) {
    SCOPED_TRACE(add_error);
    fake.accounts.users.clear();
    fake.accounts.add_user_error = add_error;
    RunToEnd({std::string("Set Variable|PASS|") + kPassword,
              "Create User|dora|Dora|Reads|$PASS$|FALSE|FALSE|FALSE|\\\\FILESERVER|Users"});
    // Looks through all files of the fake system, the debug log among them, so a copy written
    // under an unexpected path is caught too.
    for (const auto& [path, content] : fake.file_system.files) {
      EXPECT_EQ(content.find(kPassword), std::string::npos) << path;
    }
    EXPECT_TRUE(fake.program_launcher.Launches().empty());
    // Confirms that each pass had the outcome it was meant to have: no user after error 5, a user
    // after 0.
    EXPECT_EQ(fake.accounts.users.contains({"\\\\FILESERVER", "DORA"}), add_error == 0);
  }
  EXPECT_EQ(fake.accounts.users.at({"\\\\FILESERVER", "DORA"}).password, kPassword);
}

// Create User handles the missing library itself: the failure is logged, no exit code is set and
// the next statement runs. The test after this one shows the other statements behaving
// differently.
TEST_F(AccountStatementsTest, CreateUserSwallowsAMissingLibraryAndLogsIt) {
  fake.accounts.missing = "netapi32.dll";
  RunToEnd({"Create User|eve|||pw|FALSE|FALSE|FALSE||"});
  EXPECT_EQ(Var("AFTER"), "reached");
  EXPECT_EQ(ctx.ExitCode, std::nullopt);
  EXPECT_TRUE(LogHas("Create User failed: netapi32.dll is missing"));
}

TEST_F(AccountStatementsTest, OtherAccountStatementsStopTheRunForAMissingLibrary) {
  for (const char* statement : {"Create Group|g|c|", "Delete Group|g|", "Delete User|u|"}) {
    SCOPED_TRACE(statement);
    // The case before left 11 here, which would satisfy the check below even if this statement did
    // not stop the run.
    ctx.ExitCode.reset();
    fake.accounts.missing = "netapi32.dll";
    RunToEnd({"Set Variable|SILENT|TRUE", statement});
    EXPECT_EQ(ctx.ExitCode, 11);
    EXPECT_TRUE(LogHas("netapi32.dll is missing"));
    EXPECT_NE(Var("AFTER"), "reached");
  }
}

// The cases are one sequence over the same fake accounts, so their order matters. Team is created,
// refused as a duplicate (2223), created again on another server, deleted here, and then no longer
// found (2220). The user bob goes through a similar course, ending with a deletion on a server
// that does not have him (2221).
TEST_F(AccountStatementsTest, GroupAndUserStatementsLogWhatFails) {
  const struct {
    const char* statement;
    // Null where no particular log text is expected.
    const char* logged;
  } cases[] = {
      {"Create Group|Team|The $WHAT$ team|", nullptr},
      {"Create Group|Team||",
       "Create Group: the group Team on this computer was not created "
       "(status 2223)"},
      {"Create Group|Team||\\\\OTHER", nullptr},
      {"Delete Group|Team|", nullptr},
      {"Delete Group|Team|",
       "Delete Group: the group Team on this computer was not deleted "
       "(status 2220)"},
      {"Create User|bob|||pw|FALSE|FALSE|FALSE||", nullptr},
      {"Delete User|$WHO$|", nullptr},
      {"Delete User|bob|\\\\OTHER",
       "Delete User: the user bob on \\\\OTHER was not deleted "
       "(status 2221)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    // Drops the log of earlier cases, so a message can only come from the statement under test.
    fake.file_system.files.clear();
    RunToEnd({"Set Variable|WHAT|sales", "Set Variable|WHO|bob", c.statement});
    EXPECT_EQ(Var("AFTER"), "reached");
    if (c.logged != nullptr) {
      EXPECT_TRUE(LogHas(c.logged)) << fake.file_system.files[kAccountsLog];
    }
  }
  // The group on the other server outlives the deletion of its namesake here: server and name
  // together identify a group.
  EXPECT_EQ(fake.accounts.FindGroup("\\\\OTHER", "Team")->comment, "");
  EXPECT_EQ(fake.accounts.FindGroup("", "Team"), nullptr);
  EXPECT_TRUE(fake.accounts.users.empty());
}

TEST_F(AccountStatementsTest, CreateGroupTakesItsComment) {
  RunToEnd({"Set Variable|WHAT|sales", "Create Group|$WHAT$ team|The $WHAT$ team|"});
  // Must be an assertion that ends the test, as the next line dereferences the pointer.
  ASSERT_NE(fake.accounts.FindGroup("", "sales team"), nullptr);
  EXPECT_EQ(fake.accounts.FindGroup("", "sales team")->comment, "The sales team");
}

TEST_F(AccountStatementsTest, SharesAreCreatedAndDeleted) {
  // In the first parameter, {bar} parts the folder from the server; nothing after it, or no {bar}
  // at all, means this computer. The doubled backslashes that reach the script in the first
  // statement come out single in the share's path.
  RunToEnd({"Set Variable|DATA|C:\\\\Data", "Create Share|$DATA$\\\\Reports|Reports|Monthly",
            "Create Share|C:\\Old{bar}|Old|"});
  const platform::ShareDefinition& share = fake.access_control.shares.at({"", "REPORTS"});
  EXPECT_EQ(share.path, "C:\\Data\\Reports");
  EXPECT_EQ(share.remark, "Monthly");
  EXPECT_TRUE(fake.access_control.shares.contains({"", "OLD"}));
  // Deletion ignores case: reports removes the share made as Reports. Gone never existed, which
  // gives status 2310 in the log.
  RunToEnd({"Delete Share|reports{bar}", "Delete Share|Old", "Delete Share|Gone{bar}"});
  EXPECT_TRUE(fake.access_control.shares.empty());
  EXPECT_TRUE(LogHas("Delete Share: the share Gone on this computer was not found (status 2310)"));
}

// What the system refuses is in the debug log with the share and the status; the run goes on.
TEST_F(AccountStatementsTest, ARefusedShareIsLoggedAndTheRunGoesOn) {
  const struct {
    const char* statement;
    // Status the fake is told to answer with. In the second case it is 0, and the logged 53 comes
    // from naming a server that the fake does not reach.
    uint32_t share_error;
    const char* logged;
  } cases[] = {
      {"Create Share|C:\\Data|Data|", 50,
       "Create Share: the folder C:\\Data was not shared as Data on this computer (status 50)"},
      {"Create Share|C:\\Data{bar}\\\\SERVER|Data|", 0,
       "Create Share: the folder C:\\Data was not shared as Data on \\\\SERVER (status 53)"},
      {"Delete Share|Data{bar}", 50,
       "Delete Share: the share Data on this computer was not found "
       "(status 50)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    fake.access_control.share_error = c.share_error;
    RunToEnd({c.statement});
    EXPECT_TRUE(LogHas(c.logged)) << fake.file_system.files[kAccountsLog];
    EXPECT_EQ(Var("AFTER"), "reached");
    // Holds for the deletion as well, since none of the cases before it managed to create a share.
    EXPECT_TRUE(fake.access_control.shares.empty());
  }
}

// Set Access Control's parameters 2 to 16 but 6, "x" for true and "." for false, blanks ignored:
// accounts (2-5), rights and actions (7-11), object kinds (12-16).
std::string AccessControl(const std::string& object, const std::string& account,
                          const std::string& flags) {
  // For "x... x.x.. x...." the true parameters are 2, 7, 9 and 12: Everyone, read, put entries,
  // file.
  std::vector<std::string> values;
  for (char flag : flags) {
    if (flag != ' ') values.push_back(flag == 'x' ? "TRUE" : "FALSE");
  }
  // The flags leave out parameter 6, so values[4] would be parameter 7; inserting the account
  // there moves the rest up by one. At least four flags must come before it.
  values.insert(values.begin() + 4, account);
  std::string statement = "Set Access Control|" + object;
  for (const std::string& value : values) statement += "|" + value;
  return statement;
}

// An expected entry that grants access, with the inheritance of files and folders by default.
AccessEntry Allowed(const std::string& sid, uint32_t mask, uint8_t flags = kBothInherit) {
  return platform::AllowedEntry(sid, mask, flags);
}

// Compares the full sequence of writes, not just the final list, so an extra, missing or reordered
// WriteBack fails the test. An element without a value stands for a write that leaves the object
// with no list.
TEST_F(AccountStatementsTest, SetAccessControlPutsTheEntriesInOrder) {
  // Present from the start and expected to stay first, which shows that entries are added to the
  // existing list rather than replacing it.
  const AccessEntry admins = Allowed("S-1-5-32-544", kFileAllAccess);
  const AccessList start{{admins}};
  const std::string bob_sid = "S-1-5-21-7-7-7-1001";
  using Lists = std::vector<std::optional<AccessList>>;
  const struct {
    const char* label;
    std::string statement;
    SecuredObjectKind kind;
    std::string name;
    // One element per write. Three accounts with full rights give three lists, each one entry
    // longer than the last; read and full for one account give two lists of equal length. Emptying
    // gives four: the start list, none, empty, empty.
    Lists writes;
  } cases[] = {
      {"Everyone reads a folder", AccessControl("C:\\Data", "", "x... x.x.. x...."),
       SecuredObjectKind::kFile, "C:\\Data",
       Lists{AccessList{{admins, Allowed("S-1-1-0", kFileReadAndExecute)}}}},
      {"read then full leaves full rights only", AccessControl("C:\\Data", "", "x... xxx.. x...."),
       SecuredObjectKind::kFile, "C:\\Data",
       Lists{AccessList{{admins, Allowed("S-1-1-0", kFileReadAndExecute)}},
             AccessList{{admins, Allowed("S-1-1-0", kFileAllAccess)}}}},
      {"neither read nor full changes nothing",
       AccessControl("C:\\Data", "bob", "xxxx ..x.. x...."), SecuredObjectKind::kFile, "C:\\Data",
       Lists{}},
      {"the accounts in order: current user, authenticated users, named account",
       AccessControl("$OBJ$", "$WHO$", ".xxx .xx.. .x..."), SecuredObjectKind::kShare, "Reports",
       Lists{AccessList{{admins, Allowed("S-1-5-21-7-7-7-1000", kFileAllAccess)}},
             AccessList{{admins, Allowed("S-1-5-21-7-7-7-1000", kFileAllAccess),
                         Allowed("S-1-5-11", kFileAllAccess)}},
             AccessList{{admins, Allowed("S-1-5-21-7-7-7-1000", kFileAllAccess),
                         Allowed("S-1-5-11", kFileAllAccess), Allowed(bob_sid, kFileAllAccess)}}}},
      {"an account by SID text", AccessControl("Spooler", "s-1-5-32-545", "...x x.x.. ...x."),
       SecuredObjectKind::kService, "Spooler",
       Lists{AccessList{{admins, Allowed("S-1-5-32-545", kFileReadAndExecute)}}}},
      {"a printer gets printer rights, not file rights",
       AccessControl("HP", "", "x... .xx.. x...x"), SecuredObjectKind::kPrinter, "HP",
       Lists{AccessList{{admins, Allowed("S-1-1-0", kPrinterAllAccess, 0),
                         Allowed("S-1-1-0", kJobAllAccess,
                                 platform::kObjectInherit | platform::kInheritOnly)}}}},
      {"a printer allowed to print", AccessControl("HP", "", "x... x.x.. ....x"),
       SecuredObjectKind::kPrinter, "HP",
       Lists{AccessList{{admins, Allowed("S-1-1-0", kPrinterRead, 0)}}}},
      {"a registry key by its hive", AccessControl("HKLM\\Software\\Demo", "", "x... x.x.. ..x.."),
       SecuredObjectKind::kRegistryKey, "MACHINE\\Software\\Demo",
       Lists{AccessList{{admins, Allowed("S-1-1-0", kFileReadAndExecute)}}}},
      {"emptied list", AccessControl("C:\\Data", "", "xxxx xx.xx x...."), SecuredObjectKind::kFile,
       "C:\\Data", Lists{start, std::nullopt, AccessList{}, AccessList{}}},
      {"removed list", AccessControl("C:\\Data", "", ".... ....x x...."), SecuredObjectKind::kFile,
       "C:\\Data", Lists{start, std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from the same list on its own object, found under the name the system uses:
    // HKLM\Software\Demo is stored as MACHINE\Software\Demo.
    fake.access_control.objects = {{{c.kind, c.name}, start}};
    fake.access_control.writes.clear();
    fake.accounts.users.clear();
    ASSERT_EQ(fake.accounts.AddUser("", UserNamed("bob"), "pw"), 0u);
    // Replaces the SID given by the fake with the fixed one that the expected lists were built
    // with.
    fake.accounts.users.at({"", "BOB"}).sid = bob_sid;
    RunToEnd({"Set Variable|OBJ|Reports", "Set Variable|WHO|bob", c.statement});
    std::vector<std::optional<AccessList>> written;
    for (const auto& write : fake.access_control.writes) {
      EXPECT_EQ(write.kind, c.kind);
      EXPECT_EQ(write.name, c.name);
      written.push_back(write.list);
    }
    EXPECT_EQ(written, c.writes);
    EXPECT_EQ(Var("AFTER"), "reached");
  }
}

// In each case the statement gives up before writing: for want of an object kind, of a readable
// list (status 2), or of a known account (status 1332).
TEST_F(AccountStatementsTest, SetAccessControlLogsWhatItCannotDo) {
  const struct {
    std::string statement;
    const char* logged;
  } cases[] = {
      {AccessControl("C:\\Data", "", "x... x.x.. ....."),
       "Set Access Control: no object kind is chosen for C:\\Data; nothing is changed"},
      {AccessControl("C:\\Missing", "", "x... x.x.. x...."),
       "Set Access Control: the access list of the file or folder C:\\Missing cannot be read "
       "(status 2); it stays unchanged"},
      {AccessControl("C:\\Data", "nobody", "...x x.x.. x...."),
       "Set Access Control: the account nobody was not found (status 1332)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    // C:\Data is the one object that exists, so the case naming C:\Missing fails on reading its
    // list.
    fake.access_control.objects = {{{SecuredObjectKind::kFile, "C:\\Data"}, AccessList{}}};
    fake.access_control.writes.clear();
    RunToEnd({c.statement});
    EXPECT_TRUE(fake.access_control.writes.empty());
    EXPECT_TRUE(LogHas(c.logged)) << fake.file_system.files[kAccountsLog];
    EXPECT_EQ(Var("AFTER"), "reached");
  }
}

// Set Access Control catches nothing: a library the system lacks ends the run.
TEST_F(AccountStatementsTest, SetAccessControlStopsTheRunForAMissingLibrary) {
  fake.access_control.missing = "advapi32.dll";
  // The object exists and the statement is complete, so the missing library is what ends the run.
  fake.access_control.objects = {{{SecuredObjectKind::kFile, "C:\\Data"}, AccessList{}}};
  RunToEnd({"Set Variable|SILENT|TRUE", AccessControl("C:\\Data", "", "x... x.x.. x....")});
  EXPECT_EQ(ctx.ExitCode, 11);
  EXPECT_TRUE(LogHas("advapi32.dll is missing"));
}

}  // namespace
}  // namespace qex
