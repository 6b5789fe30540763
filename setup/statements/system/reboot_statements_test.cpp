/*
 * Checks the statements that restart the computer, with a fake in place of the system's process
 * and registry calls. The tests look at three effects: one restart request, no statement run after
 * it, and, for the resuming statements, a registry entry with the command that starts the setup
 * again.
 */
#include <gtest/gtest.h>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using platform::RootKey;

constexpr char kRunOnce[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr char kRun[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

class RebootStatementsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The null module stands for the running program, whose path the resume command uses when no
    // package path is set.
    fake.processes.module_paths[nullptr] = "C:\\media\\setup.exe";
  }
};

TEST_F(RebootStatementsTest, RebootEndsTheRun) {
  Load({"Set Variable|T|a", "Reboot Computer", "Set Variable|T|b"});
  Run();
  EXPECT_EQ(fake.processes.reboot_requests, 1);
  EXPECT_TRUE(fake.processes.privileges.at("SeShutdownPrivilege"));
  // The assignment after the restart must not run, so the first value stays.
  EXPECT_EQ(Var("T"), "a");
  EXPECT_EQ(ctx.ExitCode, std::nullopt);
}

TEST_F(RebootStatementsTest, ResumeEntriesQuoteTheProgram) {
  struct Case {
    std::string statement;
    const char* all_users;
    std::string package;
    std::string command_line;
    RootKey root;
    const char* key;
    const char* command;
  };
  const Case cases[] = {
      {"Reboot and Resume", "FALSE", "", "/s", RootKey::kCurrentUser, kRunOnce,
       "\"C:\\media\\setup.exe\" /s"},
      {"Reboot and Resume", "TRUE", "", "", RootKey::kLocalMachine, kRunOnce,
       "\"C:\\media\\setup.exe\""},
      {"Reboot and Login", "FALSE", "D:\\my downloads\\demo.exe", "/s /l=log.txt",
       RootKey::kCurrentUser, kRun, "\"D:\\my downloads\\demo.exe\" /s /l=log.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ctx.PackagePath = c.package;
    ctx.CommandLineText = c.command_line;
    // The fake and the context are shared by the cases, so the counter starts again for each.
    fake.processes.reboot_requests = 0;
    Load(
        {"Set Variable|ALLUSERS|" + std::string(c.all_users), c.statement, "Set Variable|T|after"});
    Run();
    EXPECT_EQ(fake.processes.reboot_requests, 1);
    EXPECT_NE(Var("T"), "after");
    // The value name is the 8 characters after the opening brace of the script's product code.
    const auto value = fake.registry.Get(c.root, c.key, "11111111");
    ASSERT_TRUE(value.has_value());
    // The stored string includes its terminating zero character.
    EXPECT_EQ(value->data, std::string(c.command) + '\0');
  }
}

TEST_F(RebootStatementsTest, ResumeEntryThatCannotBeWrittenStillReboots) {
  // Makes creating the key fail; the handler logs that and goes on to the restart.
  fake.registry.failures[platform::RegistryOperation::kCreate] = 5;
  Load({"Reboot and Resume"});
  Run();
  EXPECT_EQ(fake.processes.reboot_requests, 1);
  EXPECT_EQ(ctx.ExitCode, std::nullopt);
}

}  // namespace
}  // namespace qex
