/*
 * Tests dialog binding end to end: each dialog test loads a small form description, sets variables
 * or fake files, prepares the dialog and checks the properties, control state and variables that
 * result. Several prepare the same form repeatedly, since binding has to start from the original
 * texts each time. Others unprepare it, or let binding raise, and check that handlers are detached
 * or still usable. FolderEditText is tested directly with a table of paths.
 */
#include "setup/dialogs/controls/control_binding.h"

#include "setup/dialogs/host/target_folders.h"
#include "setup/dialogs/runtime/testing/dialog_runtime_fixture.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

// A licence page whose licence control is of the class named.
std::string LicencePage(const std::string& licence_class) {
  // NextButton starts disabled, so finding it enabled proves that the rule ran.
  return R"(object Licence: TPoolTemplate
  Caption = 'Licence of $TITLE$'
  ClientWidth = 400
  ClientHeight = 300
  object Memo1: )" +
         licence_class + R"(
    Tag = 2
  end
  object NextButton: TButton
    Caption = '&Next'
    Tag = 1
    Enabled = False
  end
end)";
}

// The rule watches the memo's MaxLength, which is how reading to the end is signalled: 2147483647
// is the largest signed 32-bit integer.
constexpr char kLicenceRules[] =
    "IF (Memo1.MaxLength = 2147483647)  THEN  NextButton.Enabled := True;";

class BindingTest : public DialogRuntimeTest {};

// The gate opens at once when the licence fits without scrolling down (the window decides:
// a rich edit has both bars, but hides the one its text does not need).
TEST_F(BindingTest, LicenceGateOpensAfterReadingToTheEnd) {
  struct Case {
    const char* licence_class;
    bool licence_file;
    bool tall;
    std::string first_line;
    bool open_at_once;
  };
  // The gate is closed at once just for the tall texts; a missing file shows a short placeholder,
  // which counts as read.
  const Case cases[] = {
      {"TMemo", false, false,
       "Add a license.German.txt or license.txt file to your project as a support "
       "file/creative to display it here.",
       true},
      {"TMemo", true, false, "Terms", true},
      {"TMemo", true, true, "Terms", false},
      {"TRichEdit", false, false,
       "Add a license.German.rtf or license.rtf, or license.German.txt or license.txt file to "
       "your project as a support file/creative to display it here.",
       true},
      {"TRichEdit", true, false, "Terms", true},
      {"TRichEdit", true, true, "Terms", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.licence_class) + " " + c.first_line + (c.tall ? " tall" : ""));
    const bool rich = std::string(c.licence_class) == "TRichEdit";
    runtime.Captions.CurrentLanguage = "German";
    // The fake file system is shared by the loop's cases, so the file of the case before has to go
    // first.
    fake.file_system.files.erase("C:\\support\\license.txt");
    // The language is German but just the plain license.txt exists, so these cases also cover the
    // fallback from the language-specific name, and for the rich edit from rtf to txt.
    if (c.licence_file) fake.file_system.files["C:\\support\\license.txt"] = "Terms\r\nMore";
    display.tall_memos.clear();
    if (c.tall) display.tall_memos.insert("Memo1");
    TPoolTemplate& form = Load("0", LicencePage(c.licence_class), kLicenceRules);
    runtime.PrepareDialog("0");
    TDialogComponent& memo = Control(form, "Memo1");
    TDialogComponent& next = Control(form, "NextButton");
    EXPECT_EQ(memo.StringsProperty("Lines").front(), c.first_line);
    EXPECT_EQ(TextProperty(memo, "ReadOnly"), "True");
    EXPECT_EQ(rich ? form.HookedRichEdit : form.HookedMemo, &memo);
    if (rich) EXPECT_EQ(TextProperty(memo, "ScrollBars"), "ssBoth");
    EXPECT_EQ(BooleanProperty(next, "Enabled"), c.open_at_once);
    // In the cases already open this repeats the signal and must leave the button enabled.
    form.ScrolledToEnd(memo);
    EXPECT_EQ(IntegerProperty(memo, "MaxLength"), kReadToEndLength);
    EXPECT_TRUE(BooleanProperty(next, "Enabled"));
    // Both hooks are checked afterwards, though a case sets just one of them.
    runtime.UnprepareDialog("0");
    EXPECT_EQ(form.HookedMemo, nullptr);
    EXPECT_EQ(form.HookedRichEdit, nullptr);
  }
}

TEST_F(BindingTest, EditsTakeBoundValuesOrTagDefaults) {
  // In the stored value the drive is followed by two backslashes. Folder edits with Tag 2 collapse
  // them, so the target reads C:\Program Files\App, while the masked edit keeps both.
  Set("TARGETDIR", "C:\\\\Program Files\\$TITLE$");
  Set("TITLE", "App");
  Set("FOLDER", "D:\\\\Data");
  TPoolTemplate& form = Load("0", R"(object Page: TPoolTemplate
  object Target: TEdit
    Tag = 2
  end
  object Bound: TEdit
    Tag = 2
    Hint = 'folder'
  end
  object Undefined: TEdit
    Hint = 'NOSUCH'
    Text = 'as designed'
  end
  object Masked: TMaskEdit
    Hint = 'folder'
  end
end)");
  runtime.PrepareDialog("0");
  EXPECT_EQ(TextProperty(Control(form, "Target"), "Text"), "C:\\Program Files\\App");
  // The lower-case hint 'folder' finds FOLDER, and the bound value takes precedence over the
  // target folder that Tag 2 gives by default.
  EXPECT_EQ(TextProperty(Control(form, "Bound"), "Text"), "D:\\Data");
  // An undefined variable leaves the designed text in place instead of blanking it.
  EXPECT_EQ(TextProperty(Control(form, "Undefined"), "Text"), "as designed");
  EXPECT_EQ(TextProperty(Control(form, "Masked"), "Text"), "D:\\\\Data");
  EXPECT_EQ(TextProperty(Control(form, "Target"), "OnChange"), "Edit1Change");
  // Preparing writes no variables.
  EXPECT_EQ(Var("FOLDER"), "D:\\\\Data");
  EXPECT_FALSE(runtime.ControlsUpdating);
}

TEST_F(BindingTest, FormCaptionGetsTheTitleSuffixOnce) {
  Set("TITLE", "App");
  TPoolTemplate& form = Load("0", LicencePage("TMemo"), kLicenceRules);
  // Prepare, unprepare and prepare again: the second pass would double the suffix if it were added
  // to the shown caption without a check.
  runtime.PrepareDialog("0");
  runtime.UnprepareDialog("0");
  runtime.PrepareDialog("0");
  EXPECT_EQ(TextProperty(form.Form().Form(), "Caption"), "Licence of App - Kestrova Wizard");
  // Turning the flag on after the suffix has been shown checks that the next prepare drops it.
  ctx.TitleFlag = true;
  runtime.PrepareDialog("0");
  EXPECT_EQ(TextProperty(form.Form().Form(), "Caption"), "Licence of App");
}

TEST_F(BindingTest, FolderControlsStartAtTheExistingPartOfTheTarget) {
  // Only C:\Program Files is added as a folder, so the search from Vendor\App stops there.
  fake.file_system.folders.insert("C:\\Program Files");
  Set("TARGETDIR", "C:\\Program Files\\Vendor\\App");
  TPoolTemplate& form = Load("0", R"(object Page: TPoolTemplate
  object Drive: TDriveComboBox
    Tag = 1
  end
  object Shell: TPTShellCombo
    Tag = 1
  end
  object Tree: TDirectoryListBox
    Tag = 1
  end
end)");
  runtime.PrepareDialog("0");
  // The same start folder is shown in three forms: the drive box reduces it to a lower-case root,
  // the shell combo ends with a backslash and the directory list does not.
  EXPECT_EQ(form.State(Control(form, "Drive")).Location, "c:\\");
  EXPECT_EQ(form.State(Control(form, "Shell")).Location, "C:\\Program Files\\");
  EXPECT_EQ(form.State(Control(form, "Tree")).Location, "C:\\Program Files");
}

TEST_F(BindingTest, ListsAndChecksFollowTheirVariables) {
  Set("COLOUR", "Green");
  Set("PARTS", "Docs$NEWLINE$Tools");
  TPoolTemplate& form = Load("0", R"(object Page: TPoolTemplate
  object Colours: TListBox
    Hint = 'COLOUR'
    Items.Strings = ('Red' '' 'Green')
  end
  object Parts: TCheckListBox
    Hint = 'PARTS'
    Items.Strings = ('Core' 'Docs' 'Tools')
  end
  object Choice: TComboBox
    Hint = 'COLOUR'
    Style = csDropDownList
    Items.Strings = ('red' 'GREEN')
  end
end)");
  runtime.PrepareDialog("0");
  TDialogComponent& colours = Control(form, "Colours");
  EXPECT_EQ(colours.StringsProperty("Items"), (std::vector<std::string>{"Red", "Green"}));
  // The empty item is dropped before the selection is made, so Green is found at index 1 of two
  // items.
  EXPECT_EQ(form.State(colours).Selected, (std::vector<bool>{false, true}));
  EXPECT_EQ(form.State(Control(form, "Parts")).Checked, (std::vector<bool>{false, true, true}));
  // The variable holds Green and the item is GREEN: the match ignores case and the text takes the
  // item's spelling.
  EXPECT_EQ(TextProperty(Control(form, "Choice"), "Text"), "GREEN");
  // The check list wrote its checks back after the binding.
  EXPECT_EQ(Var("PARTS"), "Docs$NEWLINE$Tools$NEWLINE$");
}

TEST_F(BindingTest, ProgressBarsShowThePercentage) {
  TPoolTemplate& form = Load("0", R"(object Page: TPoolTemplate
  object Bar: TProgressBar
    Tag = 1
    Position = 7
  end
end)");
  // Values outside 0 to 100 are clamped, so -5 gives 0 and 150 gives 100. Text that is no number,
  // and empty text, give 100 as well. The designed Position of 7 does not survive in these cases.
  const std::pair<const char*, int> cases[] = {
      {"50", 50}, {"-5", 0}, {"150", 100}, {"abc", 100}, {"", 100}};
  for (const auto& [value, position] : cases) {
    SCOPED_TRACE(value);
    Set("PROGRESS", value);
    runtime.PrepareDialog("0");
    EXPECT_EQ(IntegerProperty(Control(form, "Bar"), "Position"), position);
  }
}

TEST_F(BindingTest, ABadTrackBarValueRaisesAndKeepsTheHandlersWorking) {
  Set("LEVEL", "high");
  Set("NAME", "");
  TPoolTemplate& form = Load("0", R"(object Page: TPoolTemplate
  object Level: TTrackBar
    Hint = 'LEVEL'
  end
  object Name: TEdit
    Hint = 'NAME'
  end
end)");
  // Level comes before Name, so the exception leaves Name unbound; the test attaches its change
  // handler by hand below.
  EXPECT_THROW(runtime.PrepareDialog("0"), Exception);
  EXPECT_FALSE(runtime.ControlsUpdating);
  TDialogComponent& name = Control(form, "Name");
  SetProperty(name, "OnChange", "Edit1Change");
  SetProperty(name, "Text", "typed");
  form.Change(name);
  // The typed text reaches the variable, which shows that the failed prepare did not leave change
  // handling switched off.
  EXPECT_EQ(Var("NAME"), "typed");
}

TEST_F(BindingTest, UnprepareDetachesTheValueHandlers) {
  Set("AGREE", "FALSE");
  TPoolTemplate& form = Load("0", R"(object Page: TPoolTemplate
  object Agree: TRzCheckBox
    Hint = 'AGREE'
  end
  object Kind: TComboBox
    Hint = 'AGREE'
  end
end)");
  runtime.PrepareDialog("0");
  TDialogComponent& agree = Control(form, "Agree");
  EXPECT_EQ(TextProperty(agree, "OnClick"), "CheckBox1Click");
  runtime.UnprepareDialog("0");
  EXPECT_EQ(TextProperty(agree, "OnClick"), "");
  EXPECT_EQ(TextProperty(Control(form, "Kind"), "OnChange"), "");
  // Unpreparing the combo box clears OnChange but leaves its click handler attached.
  EXPECT_EQ(TextProperty(Control(form, "Kind"), "OnClick"), "ComboBox1Click");
  // With OnClick empty, a click on the now checked box must not write the variable, which keeps
  // FALSE.
  SetBooleanProperty(agree, "Checked", true);
  form.Click(agree);
  EXPECT_EQ(Var("AGREE"), "FALSE");
}

TEST_F(BindingTest, FolderEditTextKeepsTheMissingPartOfTheTarget) {
  struct Case {
    const char* chosen;
    const char* sub_folder;
    const char* folder;
    const char* text;
  };
  // A folder outside the target gets the missing part appended, so D:\Apps gives
  // D:\Apps\Vendor\App. A folder that is already part of the target gives the whole target in its
  // own spelling, even when the case differs. An empty folder gives empty text.
  const Case cases[] = {
      {"C:\\Program Files\\Vendor\\App", "Vendor\\App", "D:\\Apps", "D:\\Apps\\Vendor\\App"},
      {"C:\\Program Files\\Vendor\\App", "Vendor\\App", "c:\\program files",
       "C:\\Program Files\\Vendor\\App"},
      // A folder whose name only begins like a part of the target is another folder.
      {"C:\\Program Files\\Vendor\\App", "Vendor\\App", "C:\\Program", "C:\\Program\\Vendor\\App"},
      {"C:\\Apps", "", "C:\\", "C:\\Apps"},
      {"", "", "E:\\Games", "E:\\Games"},
      {"C:\\Apps", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(FolderEditText(c.chosen, c.sub_folder, c.folder), c.text);
  }
}

TEST_F(BindingTest, BrowsingFillsTheFolderEdits) {
  fake.file_system.folders.insert("C:\\Program Files");
  Set("TARGETDIR", "C:\\Program Files\\Vendor\\App");
  TPoolTemplate& form = Load("0", R"(object Page: TPoolTemplate
  object Target: TEdit
    Tag = 2
    Hint = 'TARGETDIR'
  end
  object Browse: TButton
    Tag = 4
  end
  object Custom: TButton
    Tag = 6
  end
  object Shown: TEdit
    Tag = 100
    Hint = 'CUSTOM'
  end
end)");
  runtime.PrepareDialog("0");
  // Showing the form sets TargetSubFolder to the part of the target that does not exist yet, so it
  // has to come before the browse clicks that append it.
  form.FormShow();
  EXPECT_EQ(runtime.TargetSubFolder, "Vendor\\App");
  fake.ui.picked_folder = "D:\\Apps";
  form.Click(Control(form, "Browse"));
  // The picked folder replaces C:\Program Files while Vendor\App is kept, and both the edit and
  // its variable have to follow.
  EXPECT_EQ(TextProperty(Control(form, "Target"), "Text"), "D:\\Apps\\Vendor\\App");
  EXPECT_EQ(Var("TARGETDIR"), "D:\\Apps\\Vendor\\App");
  EXPECT_EQ(fake.ui.browse_owner, form.Window().Handle());
  fake.ui.picked_folder = "E:\\Mine";
  // This button sets the variable named after it in upper case, and the Tag-100 edit bound to
  // CUSTOM reloads from it.
  form.Click(Control(form, "Custom"));
  EXPECT_EQ(Var("CUSTOM"), "E:\\Mine\\");
  EXPECT_EQ(TextProperty(Control(form, "Shown"), "Text"), "E:\\Mine\\");
  // With no folder picked, as when browsing is cancelled, the earlier target has to stay.
  fake.ui.picked_folder.reset();
  form.Click(Control(form, "Browse"));
  EXPECT_EQ(Var("TARGETDIR"), "D:\\Apps\\Vendor\\App");
}

}  // namespace
}  // namespace qex
