/*
 * Drives ProgramWorkerRunner through a real WorkerRuntime over a fake launcher, clock and user
 * interface. The tests check what reaches the launcher, what comes back as exit code and stop
 * flag, and which progress variables a launch writes. A cancel is played by a queued message that
 * sets the cancel variable. Two tables need no worker and call EnvironmentBlock and
 * ExtractionPercent directly.
 */
#include "setup/actions/workers/program_worker_runner.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/actions/workers/direct_extract_media.h"
#include "setup/actions/workers/run_as.h"
#include "setup/variables/predefined_variables.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The Run As parameters of a program started under an account.
RunAsParams Account(std::string program, std::string parameters = "", std::string user = "",
                    std::string password = "", std::string domain = "") {
  RunAsParams params;
  params.Program = std::move(program);
  params.Parameters = std::move(parameters);
  params.User = std::move(user);
  params.Password = std::move(password);
  params.Domain = std::move(domain);
  return params;
}

class ProgramWorkerRunnerTest : public testing::Test {
 protected:
  ProgramWorkerRunnerTest() : ctx(fake.Seams()), runtime(ctx), programs(ctx, runtime) {
    SetReservedVariables(ctx);
    fake.clock.tick_step = 1;
  }

  void QueueCancel() {
    // Queued rather than set at once, so that the cancel arrives while the launch is being waited
    // for.
    fake.ui.QueueMessage([this] { UpdateVariable(ctx, "Quib_IsCancelled", "TRUE", "Test"); });
  }

  // The order of these members matters: each one is built from those above it and destroyed before
  // them.
  platform::FakePlatform fake;
  RunContext ctx;
  WorkerRuntime runtime;
  ProgramWorkerRunner programs;
};

TEST_F(ProgramWorkerRunnerTest, ProgramRunnerOpensTheProgramInItsFolder) {
  struct Case {
    RunAppParams params;
    int32_t exit_code;
    std::string file;
    std::string folder;
  };
  // The second row passes a quoted path and expects file and folder without the quotes; it also
  // does not wait, and its kStillActive comes back unchanged like any other exit code. The folder
  // keeps its last backslash, also for a file in the root of a drive.
  const Case cases[] = {
      {{"C:\\Program Files\\App\\tool.exe", "/q", false, true},
       0,
       "C:\\Program Files\\App\\tool.exe",
       "C:\\Program Files\\App\\"},
      {{"\"C:\\Program Files\\App\\tool.exe\"", "", true, false},
       platform::kStillActive,
       "C:\\Program Files\\App\\tool.exe",
       "C:\\Program Files\\App\\"},
      {{"D:\\setup.exe", "a b", true, true}, 1603, "D:\\setup.exe", "D:\\"},
      {{"C:\\missing.exe", "", false, true}, platform::kLaunchFailed, "C:\\missing.exe", "C:\\"},
  };
  ctx.SilentMode = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.Program);
    fake.program_launcher.exit_code = c.exit_code;
    // The launcher keeps its launches across the cases, so each case must add exactly one.
    const size_t before = fake.program_launcher.Launches().size();
    const LaunchEnd end = programs.RunApp(c.params, "Cancel at Run-Program Time");
    EXPECT_EQ(end.exit_code, c.exit_code);
    EXPECT_FALSE(end.stop_run);
    const auto launches = fake.program_launcher.Launches();
    ASSERT_EQ(launches.size(), before + 1);
    const auto& launch = launches.back();
    EXPECT_EQ(launch.kind, "shell");
    EXPECT_EQ(launch.file, c.file);
    EXPECT_EQ(launch.folder, c.folder);
    EXPECT_EQ(launch.parameters, c.params.Parameters);
    EXPECT_EQ(launch.show, !c.params.Hidden);
    EXPECT_EQ(launch.wait, c.params.Wait);
  }
  EXPECT_FALSE(ctx.WorkerActive);
  // A launch leaves redirection alone, unlike the extraction and search jobs, which turn it off.
  EXPECT_EQ(fake.file_system.redirection_disables, 0);
}

TEST_F(ProgramWorkerRunnerTest, AccountRunnerQuotesTheProgramAndPassesTheAccount) {
  struct Case {
    RunAsParams params;
    std::string kind;
    std::string command_line;
    std::string user;
    std::string password;
  };
  // The program is quoted once, even when it comes quoted, and a blank follows it even without
  // parameters. With kDesktopUser the launch is of another kind, and neither the user nor the
  // password is passed on.
  const Case cases[] = {
      {Account("C:\\Program Files\\x.exe", "/s", "bob", "pw", "LAB"), "user",
       "\"C:\\Program Files\\x.exe\" /s", "bob", "pw"},
      {Account("C:\\x.exe", "", kDesktopUser, "unused"), "desktop", "\"C:\\x.exe\" ", "", ""},
      {Account("\"C:\\a b\\x.exe\"", "\"C:\\my file.txt\""), "user",
       "\"C:\\a b\\x.exe\" \"C:\\my file.txt\"", "", ""},
  };
  ctx.SilentMode = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command_line);
    fake.program_launcher.exit_code = 7;
    EXPECT_EQ(programs.RunAs(c.params).exit_code, 7);
    const auto launch = fake.program_launcher.Launches().back();
    EXPECT_EQ(launch.kind, c.kind);
    EXPECT_EQ(launch.file, c.command_line);
    EXPECT_EQ(launch.user, c.user);
    EXPECT_EQ(launch.password, c.password);
  }
}

TEST_F(ProgramWorkerRunnerTest, EnvironmentTextBecomesABlock) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    std::string block;
  };
  // Each line ends in a zero and one more zero ends the block, so A=1 gives A=1\0\0. A text
  // without any filled line gives an empty string, not a lone zero. The s suffix keeps the zeros
  // inside the literals.
  const Case cases[] = {
      {"", ""},
      {"A=1", "A=1\0\0"s},
      {"A=1\r\nB=two words\r\n", "A=1\0B=two words\0\0"s},
      // An empty line would end the block early; it is left out.
      {"A=1\r\n\r\nB=2", "A=1\0B=2\0\0"s},
      {"\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EnvironmentBlock(c.text), c.block);
  }
}

// A cancel during a wait for a program: the wait ends (the program runs on), the worker's
// thread ends with it, and the exit code is -314.
TEST_F(ProgramWorkerRunnerTest, CancelDuringALaunchGivesMinus314AndEndsTheWait) {
  struct Case {
    bool abort_on_error;
    std::string cancel_source;
  };
  const Case cases[] = {{false, "Cancel at Run-Program Time"},
                        {false, "Cancel at Light-Mode Time"},
                        {true, "Cancel at Run-Program Time"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cancel_source);
    // The case before left the cancel variable TRUE; without this reset the launch would start
    // already cancelled.
    UpdateVariable(ctx, "Quib_IsCancelled", "FALSE", "Test");
    UpdateVariable(ctx, "ABORTEDONERROR", "FALSE", "Test");
    UpdateVariable(ctx, "ABORTONERROR", BoolToText(c.abort_on_error), "Test");
    // The fake program does not end by itself, so only the cancel can end the wait.
    fake.program_launcher.runs_until_stopped = true;
    const int stopped_before = fake.program_launcher.stopped_waits;
    // Must come before RunApp, which returns only when the wait is over.
    QueueCancel();
    const LaunchEnd end = programs.RunApp({"C:\\long.exe", "", false, true}, c.cancel_source);
    EXPECT_EQ(end.exit_code, kCancelledLaunchExitCode);
    // The stop flag follows ABORTONERROR alone; the exit code is the same in all three cases.
    EXPECT_EQ(end.stop_run, c.abort_on_error);
    // The worker was joined after its wait ended: no thread is left behind.
    EXPECT_EQ(fake.program_launcher.stopped_waits, stopped_before + 1);
    EXPECT_FALSE(ctx.WorkerActive);
    EXPECT_TRUE(fake.ui.timers.empty());
    if (!c.abort_on_error) {
      EXPECT_EQ(GetVariable(ctx.VariableStore, "ABORTEDONERROR"), "TRUE");
    }
  }
  // Three cases were cancelled and three message boxes shown, one for each.
  EXPECT_EQ(fake.message_boxes.shown.size(), 3u);
}

TEST_F(ProgramWorkerRunnerTest, LaunchReportsTheScriptsProgressWhileItWaits) {
  // These are the script's own progress variables, set before the launch so that the worker finds
  // them.
  UpdateVariable(ctx, "PROGRESSTEXT", "Installing the runtime", "Test");
  UpdateVariable(ctx, "PROGRESS", "40", "Test");
  ctx.SilentMode = true;
  programs.RunAs(Account("C:\\x.exe"));
  // A launch has no progress of its own to show, so the worker's variables repeat the script's
  // text and value.
  EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thProgressText"), "Installing the runtime");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thProgress"), "40");
}

TEST_F(ProgramWorkerRunnerTest, ExtractionPercentCountsFromOneAndStopsAt100) {
  struct Case {
    int64_t done, total;
    int32_t percent;
  };
  // For 999 of 1000, 99900 / 1000 is 99 and the added 1 makes it 100, so 100 is shown before the
  // last byte. A total of 0 counts as finished, and so do more bytes than the total.
  const Case cases[] = {{0, 1000, 1},      {500, 1000, 51}, {999, 1000, 100},
                        {1000, 1000, 100}, {5, 0, 100},     {2000, 1000, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractionPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
  }
}

}  // namespace
}  // namespace qex
