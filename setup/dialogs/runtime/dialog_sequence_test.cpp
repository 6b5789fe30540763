/*
 * Runs dialogs one after another through a DialogSequence and checks what each display does to the
 * dialog before it. A test loads its pages under their keys, queues the click that will answer a
 * dialog, and then calls DisplayDialog. The effects are read from the OnChange property of the
 * Name edit, which holds a handler name while its dialog is bound, from the dialog window handle
 * in ctx, and from the window state and locks that the fakes record.
 */
#include "setup/dialogs/runtime/dialog_sequence.h"

#include "setup/dialogs/runtime/testing/dialog_runtime_fixture.h"

namespace qex {
namespace {

constexpr char kSequencePage[] = R"(object Page: TPoolTemplate
  ClientWidth = 300
  ClientHeight = 200
  object Name: TEdit
    Hint = 'NAME'
  end
  object NextButton: TButton
    Tag = 1
  end
  object BackButton: TButton
    Tag = 2
  end
end)";

constexpr DialogDisplayMode kWizardPage = DialogDisplayMode::kWizardPage;
constexpr DialogDisplayMode kModal = DialogDisplayMode::kModal;
constexpr DialogDisplayMode kModeless = DialogDisplayMode::kModeless;

class DialogSequenceTest : public DialogRuntimeTest {
 protected:
  DialogSequence sequence{runtime};
};

TEST_F(DialogSequenceTest, EachDisplayUnpreparesThePreviousDialog) {
  TPoolTemplate& first = Load("2", kSequencePage);
  Load("5", kSequencePage);
  std::string custom;
  EXPECT_FALSE(sequence.DialogShown());
  // The click is queued before the display, because a modal DisplayDialog returns only once a
  // button has answered it.
  Press("2", "NextButton");
  EXPECT_EQ(sequence.DisplayDialog(2, kModal, custom), kDialogResultNext);
  EXPECT_EQ(ctx.DialogWindowHandle, 0u);
  EXPECT_TRUE(sequence.DialogShown());
  // The first dialog stays bound until the next one is prepared.
  EXPECT_EQ(TextProperty(Control(first, "Name"), "OnChange"), "Edit1Change");
  Press("5", "BackButton");
  EXPECT_EQ(sequence.DisplayDialog(5, kModal, custom), kDialogResultBack);
  // Preparing dialog 5 has emptied the handler that was still set on dialog 2 after its own
  // display had ended.
  EXPECT_EQ(TextProperty(Control(first, "Name"), "OnChange"), "");
  EXPECT_EQ(runtime.UnpreparedDialogWindow, first.Window().Handle());
  // A modal dialog stays on screen after "Hide Dialog".
  sequence.HideDialog();
  EXPECT_TRUE(sequence.DialogShown());
}

TEST_F(DialogSequenceTest, AModelessDialogHidesAndIsUnpreparedLater) {
  TPoolTemplate& form = Load("3", kSequencePage);
  Load("4", kSequencePage);
  std::string custom;
  // A modeless display returns 0 at once, so no click is queued for it.
  EXPECT_EQ(sequence.DisplayDialog(3, kModeless, custom), 0);
  EXPECT_EQ(ctx.DialogWindowHandle, form.Window().Handle());
  EXPECT_TRUE(WindowOf(form).visible);
  sequence.HideDialog();
  EXPECT_FALSE(WindowOf(form).visible);
  EXPECT_EQ(ctx.DialogWindowHandle, 0u);
  // Hiding takes the window off the screen but keeps the binding, which ends when dialog 4 is
  // displayed.
  EXPECT_EQ(TextProperty(Control(form, "Name"), "OnChange"), "Edit1Change");
  Press("4", "NextButton");
  sequence.DisplayDialog(4, kModal, custom);
  EXPECT_EQ(TextProperty(Control(form, "Name"), "OnChange"), "");
}

TEST_F(DialogSequenceTest, TheDialogWindowIsLockedWhileTheNextDialogIsPrepared) {
  TPoolTemplate& first = Load("1", kSequencePage);
  TPoolTemplate& second = Load("2", kSequencePage);
  Load("3", kSequencePage);
  std::string custom;
  // No dialog window yet: nothing to lock.
  Press("1", "NextButton");
  sequence.DisplayDialog(1, kWizardPage, custom);
  EXPECT_TRUE(fake.ui.locked_windows.empty());
  // A wizard page stays the dialog window, so the next page is bound under its lock.
  EXPECT_EQ(ctx.DialogWindowHandle, first.Window().Handle());
  Press("2", "NextButton");
  sequence.DisplayDialog(2, kWizardPage, custom);
  EXPECT_EQ(fake.ui.locked_windows, std::vector<platform::WindowHandle>{first.Window().Handle()});
  // Handle 0 shows that the lock was released again once page 2 was ready.
  EXPECT_EQ(fake.ui.locked_window, 0u);
  EXPECT_EQ(ctx.DialogWindowHandle, second.Window().Handle());
  // A refused lock is not undone.
  fake.ui.lock_refused = true;
  // The count so far is kept, so that the comparison covers the display of dialog 3 alone.
  const int unlocks = fake.ui.unlocks;
  Press("3", "NextButton");
  EXPECT_EQ(sequence.DisplayDialog(3, kModal, custom), kDialogResultNext);
  EXPECT_EQ(fake.ui.unlocks, unlocks);
  EXPECT_EQ(ctx.DialogWindowHandle, 0u);
}

TEST_F(DialogSequenceTest, SilentModelessDisplayLeavesNoWindow) {
  TPoolTemplate& form = Load("3", kSequencePage);
  ctx.SilentMode = true;
  // A leftover handle that belongs to neither a loaded dialog nor a window here; the silent
  // display has to replace it with 0.
  ctx.DialogWindowHandle = 77;
  std::string custom;
  EXPECT_EQ(sequence.DisplayDialog(3, kModeless, custom), 0);
  EXPECT_EQ(ctx.DialogWindowHandle, 0u);
  EXPECT_FALSE(WindowOf(form).visible);
  sequence.HideDialog();
  EXPECT_EQ(ctx.DialogWindowHandle, 0u);
}

}  // namespace
}  // namespace qex
