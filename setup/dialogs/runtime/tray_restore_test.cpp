/*
 * Sends the run into the notification area and back and checks which window is visible, pending or
 * restored at each step. The fakes stand for the tray icon, the windows and the clock, so clicks
 * and waiting times are triggered by the tests themselves. The last test covers the thumb-bar
 * button, which is retried on a timer.
 */
#include "setup/context/service_timers.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/dialogs/runtime/testing/dialog_runtime_fixture.h"

namespace qex {
namespace {

constexpr char kTrayPage[] = R"(object Page: TPoolTemplate
  ClientWidth = 400
  ClientHeight = 300
  object NextButton: TButton
    Tag = 1
  end
end)";

class TrayRestoreTest : public DialogRuntimeTest {
 protected:
  platform::WindowHandle ShowModeless(const std::string& key) {
    std::string custom;
    runtime.PrepareDialog(key);
    // For a modeless display the runtime's result is the window handle, not an answer code.
    return static_cast<platform::WindowHandle>(runtime.DisplayDialog(key, custom, false));
  }
};

TEST_F(TrayRestoreTest, DialogDisplayedWhileInTheTrayWaitsForTheClick) {
  TPoolTemplate& first = Load("0", kTrayPage);
  TPoolTemplate& second = Load("1", kTrayPage);
  const platform::WindowHandle first_window = ShowModeless("0");
  EXPECT_EQ(ctx.DialogWindowHandle, first_window);
  runtime.MinimizeToTray();
  EXPECT_TRUE(runtime.MinimizedToTray);
  EXPECT_FALSE(WindowOf(first).visible);

  const platform::WindowHandle second_window = ShowModeless("1");
  // The display succeeds and returns a handle, but the window stays hidden and the form is
  // remembered as pending until the icon is clicked.
  EXPECT_FALSE(WindowOf(second).visible);
  EXPECT_EQ(runtime.PendingDialog, &second);

  fake.tray_icon.Click();
  EXPECT_FALSE(runtime.MinimizedToTray);
  EXPECT_EQ(runtime.PendingDialog, nullptr);
  EXPECT_TRUE(WindowOf(second).visible);
  EXPECT_EQ(ctx.DialogWindowHandle, second_window);
  ASSERT_FALSE(display.restored.empty());
  EXPECT_EQ(display.restored.back(), second_window);
}

TEST_F(TrayRestoreTest, ModalDialogWhileInTheTrayAnswersAfterTheRestore) {
  TPoolTemplate& form = Load("0", kTrayPage);
  runtime.MinimizeToTray();
  // Queued messages run in order inside the modal display: this one restores the window, and only
  // then does the next one press the button that ends it.
  fake.ui.QueueMessage([this, &form] {
    EXPECT_FALSE(WindowOf(form).visible);
    fake.tray_icon.Click();
    EXPECT_TRUE(WindowOf(form).visible);
  });
  Press("0", "NextButton");
  EXPECT_EQ(ShowModal("0"), kDialogResultNext);
  EXPECT_FALSE(runtime.MinimizedToTray);
}

TEST_F(TrayRestoreTest, MinimizingGoesIntoTheTrayOnlyWithTheIconShown) {
  TPoolTemplate& form = Load("0", kTrayPage);
  ShowModeless("0");
  // No icon is shown yet, so the window has nowhere to go and an ordinary minimize must leave the
  // tray state alone.
  form.FormMinimized();
  EXPECT_FALSE(runtime.MinimizedToTray);
  EXPECT_TRUE(WindowOf(form).visible);

  fake.tray_icon.Show("Setup");
  form.FormMinimized();
  EXPECT_TRUE(runtime.MinimizedToTray);
  EXPECT_FALSE(WindowOf(form).visible);
  // A close request brings the run back from the tray instead of closing.
  EXPECT_FALSE(form.FormCloseQuery());
  EXPECT_FALSE(runtime.MinimizedToTray);
  EXPECT_EQ(display.restored.back(), ctx.DialogWindowHandle);
}

TEST_F(TrayRestoreTest, FreedDialogsNoLongerAnswerTheTrayIcon) {
  Load("0", kTrayPage);
  runtime.MinimizeToTray();
  runtime.FreeDialogs();
  fake.tray_icon.Click();
  // The flag stays set because the click no longer reaches the runtime after FreeDialogs.
  EXPECT_TRUE(runtime.MinimizedToTray);
  EXPECT_TRUE(display.restored.empty());
}

TEST_F(TrayRestoreTest, ShownDialogGetsItsThumbBarButtonUntilTheShellTakesIt) {
  TPoolTemplate& form = Load("0", kTrayPage);
  const platform::WindowHandle window = ShowModeless("0");
  // FormShow starts the thumb-bar timer; the Win32 window makes the same call when it is shown.
  form.FormShow();
  ASSERT_TRUE(fake.ui.timers.contains(TimerId(ServiceTimer::kThumbBar)));
  // With the button refused, the timer must survive its first run.
  fake.taskbar.thumb_button_ok = false;
  fake.ui.AdvanceTime(314);
  EXPECT_EQ(fake.taskbar.thumb_button_tries.size(), 1u);
  // Refused: tried again 314 ms later.
  fake.taskbar.thumb_button_ok = true;
  fake.ui.AdvanceTime(314);
  // Two waits of 314 ms make two tries on the same window; the accepted one ends the timer.
  EXPECT_EQ(fake.taskbar.thumb_button_tries, (std::vector<platform::WindowHandle>{window, window}));
  EXPECT_EQ(fake.taskbar.thumb_button_tooltip, "About Kestrova");
  EXPECT_FALSE(fake.ui.timers.contains(TimerId(ServiceTimer::kThumbBar)));

  // Before Windows 7 there is no thumb bar.
  fake.system_info.version = {6, 0};
  form.FormShow();
  EXPECT_FALSE(fake.ui.timers.contains(TimerId(ServiceTimer::kThumbBar)));
}

}  // namespace
}  // namespace qex
