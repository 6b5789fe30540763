/*
 * Calls UpdateProgressDialog on a loaded page and reads the result back from the control
 * properties, the fake taskbar and the variables. Shown prepares the state that the function
 * expects of a dialog on screen, and the tests then vary the values, the mode variables and the
 * cancel flag.
 */
#include "setup/dialogs/runtime/progress_display.h"

#include "setup/dialogs/runtime/testing/dialog_runtime_fixture.h"
#include "setup/variables/predefined_variables.h"

namespace qex {
namespace {

// Bar, Meter and Status, with Tag 1, follow the reported progress. Percent, with Tag 100, takes
// its position from the variable named in its Hint.
constexpr char kProgressPage[] = R"(object Page: TPoolTemplate
  object Bar: TProgressBar
    Tag = 1
  end
  object Percent: TProgressBar
    Tag = 100
    Hint = 'DONE'
  end
  object Meter: TGauge
    Tag = 1
  end
  object Status: TStaticText
    Tag = 1
    Caption = 'old'
  end
end)";

class ProgressDisplayTest : public DialogRuntimeTest {
 protected:
  TPoolTemplate& Shown() {
    SetReservedVariables(ctx);
    TPoolTemplate& form = Load("0", kProgressPage);
    // Key and handle are set by hand instead of displaying the dialog; 55 is a made-up handle that
    // the taskbar check recognises.
    runtime.DisplayedDialogKey = "0";
    ctx.DialogWindowHandle = 55;
    return form;
  }
  int Number(TPoolTemplate& form, std::string_view control, std::string_view property) {
    return IntegerProperty(Control(form, control), property);
  }
};

TEST_F(ProgressDisplayTest, WorkerValuesReachTheControls) {
  TPoolTemplate& form = Shown();
  Set("DONE", "30");
  Set("Quib_thProgressText", "Copying setup.dat");
  Set("Quib_thProgress", "5");
  Set("Quib_thMax", "10");
  // The zeros must not show up anywhere, because the text asks for the values of the variables.
  UpdateProgressDialog(runtime, "$QUIB$", true, 0, 0, 0);
  EXPECT_EQ(Number(form, "Bar", "Position"), 5);
  EXPECT_EQ(Number(form, "Bar", "Max"), 10);
  EXPECT_EQ(Number(form, "Meter", "Progress"), 5);
  EXPECT_EQ(Number(form, "Meter", "MaxValue"), 10);
  EXPECT_EQ(Number(form, "Percent", "Position"), 30);
  EXPECT_EQ(TextProperty(Control(form, "Status"), "Caption"), "Copying setup.dat");
  EXPECT_EQ(fake.taskbar.progress_value, (std::pair<uint64_t, uint64_t>{5, 10}));
  EXPECT_EQ(fake.taskbar.progress_window, 55u);
}

TEST_F(ProgressDisplayTest, HugeRangesAreScaledOnBarsAndFailedStepsShowAFullControl) {
  TPoolTemplate& form = Shown();
  Set("DONE", "lots");
  // The bar gets each number divided by 1024: 4294967296 becomes 4194304, 2147483648 becomes
  // 2097152 and 1024 becomes 1.
  UpdateProgressDialog(runtime, "text", false, 2147483648, 4294967296, 1024);
  EXPECT_EQ(Number(form, "Bar", "Max"), 4194304);
  EXPECT_EQ(Number(form, "Bar", "Min"), 1);
  EXPECT_EQ(Number(form, "Bar", "Position"), 2097152);
  // Unscaled, the gauge cannot take the range: it shows full.
  EXPECT_EQ(Number(form, "Meter", "Progress"), Number(form, "Meter", "MaxValue"));
  // DONE holds "lots", which is no number, so this bar shows full.
  EXPECT_EQ(Number(form, "Percent", "Position"), 100);
}

TEST_F(ProgressDisplayTest, TaskbarFollowsTheModeAndTheScriptsOwnValue) {
  Shown();
  using platform::TaskbarProgress;
  struct Case {
    const char* mode;
    const char* custom;
    std::vector<TaskbarProgress> states;
    std::pair<uint64_t, uint64_t> value;
  };
  // The second case, with "true" in lower case, must show the script's 70 of 200 instead of 4 of
  // 8. Marquee mode sets no value, so the reset pair stays.
  const Case cases[] = {
      {"PAUSE", "FALSE", {TaskbarProgress::kNormal, TaskbarProgress::kPaused}, {4, 8}},
      {"", "true", {TaskbarProgress::kNormal}, {70, 200}},
      {"MARQUEE", "FALSE", {TaskbarProgress::kIndeterminate}, {0, 0}},
  };
  Set("CUSTOM_TASKBAR_PROGRESS_PERCENT", "70");
  Set("CUSTOM_TASKBAR_PROGRESS_MAX", "200");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The fake collects states across calls, so each case starts with an empty list.
    fake.taskbar.progress_states.clear();
    fake.taskbar.progress_value = {0, 0};
    Set("PROGRESSMODE", c.mode);
    Set("CUSTOM_TASKBAR_PROGRESS_ENABLED", c.custom);
    UpdateProgressDialog(runtime, "$IGNORE$", false, 4, 8, 0);
    EXPECT_EQ(fake.taskbar.progress_states, c.states);
    EXPECT_EQ(fake.taskbar.progress_value, c.value);
  }
}

TEST_F(ProgressDisplayTest, MarqueeModeRunsTheBarAsAMarquee) {
  TPoolTemplate& form = Shown();
  Set("PROGRESSMODE", "MARQUEE");
  UpdateProgressDialog(runtime, "x", false, 1, 2, 0);
  EXPECT_TRUE(form.State(Control(form, "Bar")).Marquee);
  Set("PROGRESSMODE", "");
  UpdateProgressDialog(runtime, "x", false, 1, 2, 0);
  EXPECT_FALSE(form.State(Control(form, "Bar")).Marquee);
}

TEST_F(ProgressDisplayTest, CancelRequestIsCopiedAndReturnedAlsoWithoutDisplay) {
  TPoolTemplate& form = Shown();
  Set("Quib_IsCancelled", "TRUE");
  ctx.SilentMode = true;
  EXPECT_TRUE(UpdateProgressDialog(runtime, "x", true, 3, 4, 0));
  EXPECT_EQ(Var("Quib_thCancelled"), "TRUE");
  // The dialog counts as displayed, yet a silent run leaves its bar untouched.
  EXPECT_EQ(Number(form, "Bar", "Position"), 0);
  ctx.SilentMode = false;
  runtime.DisplayedDialogKey.clear();
  Set("Quib_IsCancelled", "FALSE");
  EXPECT_FALSE(UpdateProgressDialog(runtime, "x", false, 3, 4, 0));
  // Without SyncCancel the copy keeps the TRUE of the first call, although the request itself is
  // FALSE by now.
  EXPECT_EQ(Var("Quib_thCancelled"), "TRUE");
}

}  // namespace
}  // namespace qex
