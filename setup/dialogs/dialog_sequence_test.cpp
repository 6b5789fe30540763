/*
 * Checks when the sequence unprepares a dialog, using the OnChange text of an edit as the sign: it
 * reads Edit1Change while the dialog is prepared and is empty afterwards. One test covers two
 * modal displays in a row, the other a modeless dialog that is hidden before a modal one.
 */
#include "setup/dialogs/dialog_sequence.h"

#include "setup/dialogs/dialog_runtime_fixture.h"

namespace qex {
namespace {

// Tag 1 yields the next result and Tag 2 the back result in the tests below.
constexpr char kPage[] = R"(object Page: TPoolTemplate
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

class DialogSequenceTest : public DialogRuntimeTest {
 protected:
  DialogSequence sequence{runtime};
};

TEST_F(DialogSequenceTest, EachDisplayUnpreparesThePreviousDialog) {
  TPoolTemplate& first = Load("2", kPage);
  Load("5", kPage);
  std::string custom;
  EXPECT_FALSE(sequence.DialogShown());
  // The press is set up before the display, because a modal DisplayDialog returns only once it has
  // a result.
  Press("2", "NextButton");
  EXPECT_EQ(sequence.DisplayDialog(2, true, custom), kDialogResultNext);
  EXPECT_EQ(ctx.DialogWindowHandle, 0u);
  EXPECT_TRUE(sequence.DialogShown());
  // The first dialog stays bound until the next one is prepared.
  EXPECT_EQ(TextProperty(Control(first, "Name"), "OnChange"), "Edit1Change");
  Press("5", "BackButton");
  EXPECT_EQ(sequence.DisplayDialog(5, true, custom), kDialogResultBack);
  EXPECT_EQ(TextProperty(Control(first, "Name"), "OnChange"), "");
  EXPECT_EQ(runtime.UnpreparedDialogWindow, first.Window().Handle());
  // A modal dialog stays on screen after "Hide Dialog".
  sequence.HideDialog();
  EXPECT_TRUE(sequence.DialogShown());
}

TEST_F(DialogSequenceTest, AModelessDialogHidesAndIsUnpreparedLater) {
  TPoolTemplate& form = Load("3", kPage);
  Load("4", kPage);
  std::string custom;
  EXPECT_EQ(sequence.DisplayDialog(3, false, custom), 0);
  EXPECT_EQ(ctx.DialogWindowHandle, form.Window().Handle());
  EXPECT_TRUE(WindowOf(form).visible);
  sequence.HideDialog();
  EXPECT_FALSE(WindowOf(form).visible);
  EXPECT_EQ(ctx.DialogWindowHandle, 0u);
  // Hiding only makes key 3 pending, so the handler is still bound here; displaying dialog 4 is
  // what clears it.
  EXPECT_EQ(TextProperty(Control(form, "Name"), "OnChange"), "Edit1Change");
  Press("4", "NextButton");
  sequence.DisplayDialog(4, true, custom);
  EXPECT_EQ(TextProperty(Control(form, "Name"), "OnChange"), "");
}

}  // namespace
}  // namespace qex
