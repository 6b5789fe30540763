/*
 * Runs plug-in statements against a fake platform and checks the variables, messages, log and call
 * frame they leave behind. The fixture prepares a script with one statement and a library file; a
 * test then installs a function as the plug-in, queues window messages or passing time where it
 * needs a cancel, and calls Run. Tests that abandon a call share their state with the plug-in
 * through shared pointers, because its thread can still be inside the function when the statement
 * has returned.
 */
#include "setup/actions/workers/script_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/fake/fake_platform.h"
#include "setup/run/testing/fake_script_host.h"
#include "setup/system/registry_view.h"
#include "setup/text/comma_text.h"
#include "setup/text/exceptions.h"
#include "setup/variables/predefined_variables.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The statement names D:\dev\sample.dll, while the file and the fake plug-ins are registered here,
// under the support folder, where the call is expected to arrive.
constexpr char kLibrary[] = "C:\\temp\\qex1\\sample.dll";

// A script whose only statement is a plug-in statement with the arguments and the library as
// given at design time.
class PlugInStatementTest : public testing::Test {
 protected:
  PlugInStatementTest() : ctx(fake.Seams()), workers(ctx) {
    SetReservedVariables(ctx);
    ctx.SupportFolder = "C:\\temp\\qex1\\";
    ctx.Script.StatementIds = HashedStringList({"{ID}"});
    // The list begins with the id that also stands in StatementIds. Index 1 is read as the
    // arguments and index 2 as the library.
    ctx.Script.ParameterLists = {HashedStringList({"{ID}", "greet=$NAME$", "D:\\dev\\sample.dll"})};
    ctx.Script.MediaFolders = HashedStringList({""});
    // The statement checks that the file exists before it builds a job; without this entry a run
    // would end at the missing-library message.
    fake.file_system.files[kLibrary] = "MZ";
    SetVariable(ctx, "NAME", "World", "Test");
  }

  // A plug-in that adds GREETING, reporting progress on the way.
  static int32_t Greeter(const std::string& variables, const std::string& arguments,
                         const platform::PluginLibraries::Progress& progress, std::string& result) {
    progress(50, "Greeting");
    // The comma text alternates names and values, so the two added entries make one new variable.
    // The returned length must not be negative, or the job would discard the result.
    std::vector<std::string> list = FromCommaText(variables);
    list.push_back("GREETING");
    list.push_back("Hello " + arguments);
    result = ToCommaText(list);
    return static_cast<int32_t>(result.size());
  }

  bool Run() { return RunPlugInStatement(ctx, workers, host, 0); }

  // The order of these members matters: ctx is built from the seams of fake, and workers from ctx.
  platform::FakePlatform fake;
  RunContext ctx;
  WorkerRuntime workers;
  FakeScriptHost host;
};

TEST_F(PlugInStatementTest, PlugInTakesAndGivesBackTheVariables) {
  ctx.SilentMode = true;
  fake.plugin_libraries.plugins[kLibrary] = Greeter;
  EXPECT_TRUE(Run());
  // The arguments reach the plug-in unexpanded: $NAME$ stays as written although NAME is "World".
  EXPECT_EQ(GetVariable(ctx.VariableStore, "GREETING"), "Hello greet=$NAME$");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "NAME"), "World");
  ASSERT_EQ(fake.plugin_libraries.calls.size(), 1u);
  EXPECT_EQ(fake.plugin_libraries.calls[0].arguments, "greet=$NAME$");
}

TEST_F(PlugInStatementTest, FailedOrEmptyCallsKeepTheVariables) {
  ctx.SilentMode = true;
  struct Case {
    const char* name;
    int32_t answer;
    bool abort_on_error;
    bool raises;
  };
  // An answer of -1 without a failure text makes the job hand back the exported variables, so the
  // statement goes on even under ABORTONERROR. An answer of 0 with an empty text counts as an
  // empty result, which raises only under ABORTONERROR.
  for (const Case& c : {Case{"failed call", -1, true, false}, Case{"empty", 0, false, false},
                        Case{"empty, abort on error", 0, true, true}}) {
    SCOPED_TRACE(c.name);
    UpdateVariable(ctx, "ABORTONERROR", c.abort_on_error ? "TRUE" : "FALSE", "Test");
    fake.plugin_libraries.plugins[kLibrary] = [&](const std::string&, const std::string&,
                                                  const platform::PluginLibraries::Progress&,
                                                  std::string& result) {
      result.clear();
      return c.answer;
    };
    SetVariable(ctx, "KEPT", "yes", "Test");
    if (c.raises) {
      EXPECT_THROW(Run(), Exception);
    } else {
      EXPECT_TRUE(Run());
    }
    EXPECT_EQ(GetVariable(ctx.VariableStore, "KEPT"), "yes");
  }
}

TEST_F(PlugInStatementTest, MissingLibraryIsSkippedWithAMessage) {
  fake.file_system.files.erase(kLibrary);
  EXPECT_TRUE(Run());
  ASSERT_EQ(fake.message_boxes.shown.size(), 1u);
  EXPECT_EQ(fake.message_boxes.shown[0].text,
            "Unable to load plug-in library. Please rebuild your project and make sure all "
            "required plug-ins are installed.\r\rAction skipped");
  EXPECT_TRUE(fake.plugin_libraries.calls.empty());
  // In silent mode the statement is still skipped with a true result, but the number of shown
  // messages stays at 1.
  ctx.SilentMode = true;
  EXPECT_TRUE(Run());
  EXPECT_EQ(fake.message_boxes.shown.size(), 1u);
}

TEST_F(PlugInStatementTest, CancelStopsALongCallThroughItsProgressAnswer) {
  fake.clock.tick_step = 1;
  fake.plugin_libraries.plugins[kLibrary] = [](const std::string&, const std::string&,
                                               const platform::PluginLibraries::Progress& progress,
                                               std::string& result) {
    // The percentage runs from 0 to 99 and starts again. Nothing but a false answer from progress
    // ends this loop, so the test would hang if the cancel did not reach the plug-in.
    for (int percent = 0;; percent = (percent + 1) % 100) {
      if (!progress(percent, "working")) return -1;
    }
  };
  fake.ui.QueueMessage([this] { UpdateVariable(ctx, "Quib_IsCancelled", "TRUE", "Test"); });
  SetVariable(ctx, "KEPT", "yes", "Test");
  EXPECT_TRUE(Run());
  EXPECT_EQ(GetVariable(ctx.VariableStore, "KEPT"), "yes");
  // The variables exported before the call must not be imported again here, as that would undo the
  // flag the cancel has set during the wait.
  EXPECT_EQ(GetVariable(ctx.VariableStore, "ABORTEDONERROR"), "TRUE");
  ASSERT_EQ(fake.message_boxes.shown.size(), 1u);
  EXPECT_EQ(fake.message_boxes.shown[0].text, "Setup cancelled");
  EXPECT_FALSE(ctx.WorkerActive);
}

TEST_F(PlugInStatementTest, AbandonedCallLeavesNoResultAndCancelCanEndTheRun) {
  // The first call's result is never taken for the second's.
  ctx.SilentMode = true;
  fake.plugin_libraries.plugins[kLibrary] = Greeter;
  ASSERT_TRUE(Run());
  ctx.SilentMode = false;
  // Replaces the first call's greeting, so that a leftover result of that call and the late result
  // of the next one would both show up as a changed value.
  UpdateVariable(ctx, "GREETING", "before", "Test");
  // The abandoned calls wait for this lock, which outlives the test in them.
  auto hold = std::make_shared<std::mutex>();
  // Held from here to the end of the test, so both later calls block inside the library.
  hold->lock();
  // The calls are given up only once they run inside the library (so that none is still to
  // enter the test's fake when the test ends).
  auto entered = std::make_shared<std::atomic<int>>(0);
  auto cancel_once_entered = [this, entered](int calls) {
    return [this, entered, calls] {
      while (entered->load() < calls) std::this_thread::yield();
      UpdateVariable(ctx, "Quib_IsCancelled", "TRUE", "Test");
    };
  };
  fake.plugin_libraries.plugins[kLibrary] =
      [hold, entered](const std::string&, const std::string&,
                      const platform::PluginLibraries::Progress&, std::string& result) {
        ++*entered;
        std::lock_guard wait(*hold);
        result = "GREETING,late";
        return static_cast<int32_t>(result.size());
      };
  fake.ui.QueueMessage(cancel_once_entered(1));
  // This plug-in never asks progress, so a cancel alone cannot end its call. The passing time lets
  // the wait give it up.
  fake.ui.QueueTimePassing(kWatchdogIntervalMs);
  EXPECT_TRUE(Run());
  EXPECT_EQ(GetVariable(ctx.VariableStore, "GREETING"), "before");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "ABORTEDONERROR"), "TRUE");

  UpdateVariable(ctx, "ABORTEDONERROR", "FALSE", "Test");
  UpdateVariable(ctx, "ABORTONERROR", "TRUE", "Test");
  fake.ui.QueueMessage(cancel_once_entered(2));
  fake.ui.QueueTimePassing(kWatchdogIntervalMs);
  // With ABORTONERROR set, the same cancel ends the run: the statement returns false and does not
  // raise.
  EXPECT_FALSE(Run());
  // Lets both blocked calls finish. The checks since the lock was taken are EXPECT ones, which do
  // not return early and so cannot skip this line.
  hold->unlock();
}

TEST_F(PlugInStatementTest, FaultInsideTheLibraryKeepsTheVariablesAndFailsUnderAbortOnError) {
  ctx.SilentMode = true;
  fake.system_info.windows_nt = false;  // ANSI log lines
  ctx.Log.SetPath("C:\\log.txt");
  // Unlike a plain -1, a failure text marks the result as Failed, which is what makes ABORTONERROR
  // raise in the second round.
  fake.plugin_libraries.faults[kLibrary] =
      "access violation (exception C0000005 at sample.dll+0x1A2B) in the call for the result's "
      "length";
  SetVariable(ctx, "KEPT", "yes", "Test");
  for (const bool abort_on_error : {false, true}) {
    SCOPED_TRACE(abort_on_error);
    UpdateVariable(ctx, "ABORTONERROR", abort_on_error ? "TRUE" : "FALSE", "Test");
    if (abort_on_error) {
      EXPECT_THROW(
          {
            try {
              // The inner try checks the message, then rethrows so that EXPECT_THROW still sees
              // the exception's type.
              Run();
            } catch (const Exception& error) {
              EXPECT_STREQ(error.what(), "General setup failure");
              throw;
            }
          },
          Exception);
    } else {
      EXPECT_TRUE(Run());
    }
    EXPECT_EQ(GetVariable(ctx.VariableStore, "KEPT"), "yes");
    EXPECT_NE(fake.file_system.files["C:\\log.txt"].find(
                  "Plug-in C:\\temp\\qex1\\sample.dll failed: access violation (exception "
                  "C0000005 at sample.dll+0x1A2B) in the call for the result's length"),
              std::string::npos);
  }
}

TEST(ScriptThreadTest, CallFrameByLibraryAndSystem) {
  platform::FakePlatform fake;
  RunContext ctx(fake.Seams());
  struct Case {
    const char* library;
    platform::OsVersion version;
    bool redirection_off;
    bool package_view;
  };
  // Windows 7 is version 6.1. The installer plug-in at 6.0 gets both switches and from 6.1 on
  // neither, whatever the case of its file name; another library gets only the package view, at
  // 5.1 as at 6.1.
  const Case cases[] = {
      {"C:\\s\\MMSIEXEC.DLL", {6, 0}, true, true},    {"C:\\s\\mMSIExec.dll", {6, 1}, false, false},
      {"C:\\s\\MMSIEXEC.DLL", {10, 0}, false, false}, {"C:\\s\\other.dll", {5, 1}, false, true},
      {"C:\\s\\other.dll", {6, 1}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    fake.system_info.version = c.version;
    ScriptThreadParams params;
    params.LibraryPath = c.library;
    // The job is only built, not run: its redirection flag is settled at that point.
    EXPECT_EQ(ScriptThreadJob(ctx.seams, params).redirection_off, c.redirection_off);
    EXPECT_EQ(PlugInUsesPackageRegistryView(*ctx.seams.system_info, c.library), c.package_view);
  }
}

// A 64-bit package on 64-bit Windows before Windows 7: the call frame of the installer plug-in
// switches redirection off on the worker and uses the package's registry view, and both are back
// after the call however it ended.
TEST_F(PlugInStatementTest, CallFrameIsUndoneHoweverTheCallEnds) {
  constexpr char kInstallerPlugIn[] = "C:\\temp\\qex1\\mMSIExec.dll";
  ctx.Script.ParameterLists = {HashedStringList({"{ID}", "", "D:\\dev\\mMSIExec.dll"})};
  fake.file_system.files[kInstallerPlugIn] = "MZ";
  fake.system_info.version = {6, 0};
  fake.system_info.wow64 = true;
  ctx.Views.PackagePlatform = "x64";
  // The default view is the 32-bit one here, so the 64-bit view seen during the call can only come
  // from the call frame.
  UseDefaultRegistryView(ctx);
  struct Seen {
    bool redirection_off = false;
    uint32_t view = 0;
  };
  auto seen = std::make_shared<Seen>();
  auto hold = std::make_shared<std::mutex>();
  auto entered = std::make_shared<std::atomic<bool>>(false);
  enum class End { kFinishes, kRaises, kAbandoned };
  // The abandoned call comes last because it takes the lock that is released only after the loop.
  for (const End end : {End::kFinishes, End::kRaises, End::kAbandoned}) {
    SCOPED_TRACE(static_cast<int>(end));
    *seen = Seen{};
    entered->store(false);
    UpdateVariable(ctx, "Quib_IsCancelled", "FALSE", "Test");
    ctx.SilentMode = end != End::kAbandoned;
    if (end == End::kAbandoned) hold->lock();
    // Plain pointers, which the plug-in's lambda copies.
    platform::FakeFileSystem* files = &fake.file_system;
    RunContext* run = &ctx;
    fake.plugin_libraries.plugins[kInstallerPlugIn] =
        [=](const std::string& variables, const std::string&,
            const platform::PluginLibraries::Progress&, std::string& result) -> int32_t {
      // Both values are taken inside the call, since the frame is undone by the time Run returns.
      seen->redirection_off = files->RedirectionOff();
      seen->view = run->Views.RegistryViewFlag;
      if (end == End::kRaises) throw std::runtime_error("plug-in fault");
      if (end == End::kAbandoned) {
        // Set after the values are recorded. The cancel waits for this flag, so the checks after
        // Run read finished values even though the worker is still blocked.
        entered->store(true);
        std::lock_guard wait(*hold);
        return -1;
      }
      result = variables + ",DONE,yes";
      return static_cast<int32_t>(result.size());
    };
    if (end == End::kAbandoned) {
      fake.ui.QueueMessage([this, entered] {
        while (!entered->load()) std::this_thread::yield();
        UpdateVariable(ctx, "Quib_IsCancelled", "TRUE", "Test");
      });
      fake.ui.QueueTimePassing(kWatchdogIntervalMs);
    }
    // True in all three rounds because ABORTONERROR is not set: a raised fault or a cancel then
    // does not end the run.
    EXPECT_TRUE(Run());
    EXPECT_TRUE(seen->redirection_off);
    EXPECT_EQ(seen->view, platform::kKeyWow64_64Key);
    EXPECT_EQ(ctx.Views.RegistryViewFlag, platform::kKeyWow64_32Key);
    // No thread's switch is left behind, so that a later worker that gets the same thread id
    // switches redirection off again.
    std::lock_guard lock(ctx.Views.Wow64Lock);
    // In the abandoned round this must hold while the worker is still blocked inside the library.
    EXPECT_TRUE(ctx.Views.Wow64Redirection.empty());
  }
  // Frees the abandoned worker, which would otherwise stay blocked for good.
  hold->unlock();
}

}  // namespace
}  // namespace qex
