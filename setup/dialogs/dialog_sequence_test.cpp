#include "setup/dialogs/dialog_sequence.h"

#include "setup/dialogs/dialog_runtime_fixture.h"

namespace qex {
namespace {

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
  Press("2", "NextButton");
  EXPECT_EQ(sequence.DisplayDialog(2, custom), kDialogResultNext);
  EXPECT_TRUE(sequence.DialogShown());
  // The first dialog stays bound until the next one is prepared.
  EXPECT_EQ(TextProperty(Control(first, "Name"), "OnChange"), "Edit1Change");
  Press("5", "BackButton");
  EXPECT_EQ(sequence.DisplayDialog(5, custom), kDialogResultBack);
  EXPECT_EQ(TextProperty(Control(first, "Name"), "OnChange"), "");
  EXPECT_EQ(runtime.UnpreparedDialogWindow, first.Window().Handle());
  // A modal dialog stays on screen after "Hide Dialog".
  sequence.HideDialog();
  EXPECT_TRUE(sequence.DialogShown());
}

}  // namespace
}  // namespace qex
