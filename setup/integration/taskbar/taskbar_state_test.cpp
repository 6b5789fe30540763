/*
 * Runs the taskbar functions against a fake taskbar that records the progress states and the
 * overlay it receives. The tests follow three things side by side: the PROGRESSMODE variable, the
 * state remembered in the context, and what reached the button. They cover nested pauses, a
 * recreated window, a scope left by an exception, and a taskbar that is not ready.
 */
#include "setup/integration/taskbar/taskbar_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using platform::TaskbarProgress;

class TaskbarStateTest : public ::testing::Test {
 protected:
  TaskbarStateTest() { ctx.DialogWindowHandle = 77; }

  std::string Mode() { return ctx.VariableStore.GetValue("PROGRESSMODE"); }

  platform::FakePlatform fake;
  platform::FakeTaskbar& taskbar = fake.taskbar;
  RunContext ctx{fake.Seams()};
};

TEST_F(TaskbarStateTest, PauseKeepsTheModeSavedFirstAndResumeRestoresIt) {
  ctx.VariableStore.SetValue("PROGRESSMODE", "MARQUEE");
  SetProgressPause(ctx, true, false, false);
  EXPECT_EQ(Mode(), "PAUSE");
  // A second pause while the first is in force changes the kind of pause but must not replace the
  // saved MARQUEE.
  SetProgressPause(ctx, true, true, false);
  EXPECT_EQ(Mode(), "ERROR");
  SetProgressPause(ctx, false, false, false);
  EXPECT_EQ(Mode(), "MARQUEE");
  EXPECT_EQ(taskbar.progress_states,
            (std::vector<TaskbarProgress>{TaskbarProgress::kPaused, TaskbarProgress::kError,
                                          TaskbarProgress::kIndeterminate}));
  EXPECT_EQ(taskbar.progress_window, 77u);

  // A resume without a pause in force leaves the script's mode alone.
  ctx.VariableStore.SetValue("PROGRESSMODE", "NORMAL");
  SetProgressPause(ctx, false, false, false);
  EXPECT_EQ(Mode(), "NORMAL");
  EXPECT_EQ(taskbar.progress_states.back(), TaskbarProgress::kNormal);
}

TEST_F(TaskbarStateTest, RestoreShowsTheRememberedState) {
  ctx.VariableStore.SetValue("TITLE", "Kestrova Setup");
  SetProgressPause(ctx, true, true, false);
  SetTaskbarOverlayIcon(ctx, true, false);
  // The dialog window is recreated: the button shows the last state again.
  ctx.DialogWindowHandle = 78;
  taskbar.overlay.reset();
  taskbar.progress_states.clear();
  // The false passed here is ignored because restore is set; the remembered true is what must
  // appear.
  SetTaskbarOverlayIcon(ctx, false, true);
  SetProgressPause(ctx, false, false, true);
  ASSERT_TRUE(taskbar.overlay.has_value());
  EXPECT_TRUE(taskbar.overlay->show);
  EXPECT_EQ(taskbar.overlay->window, 78u);
  EXPECT_EQ(taskbar.overlay->description, "Kestrova Setup");
  EXPECT_EQ(taskbar.progress_states, std::vector<TaskbarProgress>{TaskbarProgress::kError});
  EXPECT_EQ(Mode(), "ERROR");
  SetTaskbarOverlayIcon(ctx, false, false);
  EXPECT_FALSE(taskbar.overlay->show);
}

// The scoped pause resumes the saved mode on every way out, an exception included.
TEST_F(TaskbarStateTest, ScopedPauseResumesWhateverHappensMeanwhile) {
  ctx.VariableStore.SetValue("PROGRESSMODE", "MARQUEE");
  for (bool as_error : {false, true}) {
    SCOPED_TRACE(as_error);
    try {
      // The pause has to be a named object: a temporary would end at once and the mode would
      // already be back on the next line.
      const ProgressPause pause = PauseTaskbarProgress(ctx, as_error);
      EXPECT_EQ(Mode(), as_error ? "ERROR" : "PAUSE");
      throw std::runtime_error("the box failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Mode(), "MARQUEE");
    EXPECT_FALSE(ctx.Taskbar.Paused);
  }
}

TEST_F(TaskbarStateTest, NothingBeforeWindows7OrWithoutTheTaskbarList) {
  ctx.VariableStore.SetValue("PROGRESSMODE", "MARQUEE");
  // Each pass takes away one condition: first version 6.0 with the list ready, then version 6.1
  // without it. Either one alone must block the button and leave the mode untouched.
  for (bool windows7 : {false, true}) {
    fake.system_info.version = windows7 ? platform::OsVersion{6, 1} : platform::OsVersion{6, 0};
    taskbar.ready = !windows7;
    SetProgressPause(ctx, true, false, false);
    SetTaskbarOverlayIcon(ctx, true, false);
    EXPECT_EQ(Mode(), "MARQUEE");
    EXPECT_TRUE(taskbar.progress_states.empty());
    EXPECT_FALSE(taskbar.overlay.has_value());
  }
  // Once the list exists the remembered state can be shown.
  taskbar.ready = true;
  // The version is still 6.1 from the last pass, so the list was the only thing missing. The calls
  // in the loop were remembered although they showed nothing.
  SetTaskbarOverlayIcon(ctx, false, true);
  SetProgressPause(ctx, false, false, true);
  EXPECT_TRUE(taskbar.overlay->show);
  EXPECT_EQ(Mode(), "PAUSE");
}

}  // namespace
}  // namespace qex
