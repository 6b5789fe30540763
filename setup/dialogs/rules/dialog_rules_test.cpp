/*
 * Tests the parsing, value resolution and application of dialog rules on one small form,
 * kAgreement. Rules are put in RulesText or the helpers are called directly, and the outcome is
 * read back as property text. One test loads the form and its rules through the fake file system,
 * and another reads the debug log from there. Property-change callbacks record writes where the
 * point is that an unchanged text is not written again.
 */
#include "setup/dialogs/rules/dialog_rules.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/forms/dialog_file.h"
#include "setup/dialogs/forms/testing/dialog_test_support.h"
#include "setup/text/comma_text.h"

namespace qex {
namespace {

// Label1's caption, start, tells a rule that did not fire from one that did, so changing it breaks
// the expected captions. Checked, Enabled and MaxLength are not set here; the tests rely on their
// defaults, False, True and 0.
constexpr char kAgreement[] = R"(object Agreement: TPoolTemplate
  Caption = 'Licence'
  object CheckBox1: TRzCheckBox
    Caption = 'I accept'
    Hint = 'ACCEPTED'
    OnClick = CheckBox1Click
  end
  object NextButton: TButton
    Caption = '&Next >'
    Tag = 1
  end
  object Edit1: TEdit
    Text = 'C:\Apps'
  end
  object Memo1: TMemo
    ReadOnly = True
  end
  object Label1: TLabel
    Caption = 'start'
  end
end)";

TEST(DialogRulesTest, ParsesTheParts) {
  struct Case {
    std::string line;
    TDialogRule rule;
  };
  // In the NoDot line the first dot is the one in A.B, so all the text before it becomes
  // CondControl. The rest, "B := C;", holds no " = ", so three characters go, and the nine of the
  // next delimiter exceed what is left, which empties every later part. In the line that ends
  // after the condition, "True)" is likewise dropped, so CondValue is empty.
  const Case cases[] = {
      {"IF (CheckBox1.Checked = True)  THEN  NextButton.Enabled := True;",
       {false, "CheckBox1", "Checked", "True", "NextButton", "Enabled", "True"}},
      {"IF (CheckBox1.Checked <> True)  THEN  NextButton.Enabled := False;",
       {true, "CheckBox1", "Checked", "True", "NextButton", "Enabled", "False"}},
      {"IF (Edit1.Text = )  THEN  Label1.Caption := Edit1.Text;",
       {false, "Edit1", "Text", "", "Label1", "Caption", "Edit1.Text"}},
      // A target value holding " <> " leaves the condition an equality.
      {"IF (Edit1.Text = a)  THEN  Label1.Caption := x <> y;",
       {false, "Edit1", "Text", "a", "Label1", "Caption", "x <> y"}},
      // Missing delimiters give empty parts and remove only their own length.
      {"IF (CheckBox1.Checked = True)", {false, "CheckBox1", "Checked", "", "", "", ""}},
      {"IF (NoDot = x)  THEN  A.B := C;", {false, "NoDot = x)  THEN  A", "", "", "", "", ""}},
      {"IF", {false, "", "", "", "", "", ""}},
      {"", {false, "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const TDialogRule rule = ParseDialogRule(c.line);
    EXPECT_EQ(rule.NotEqual, c.rule.NotEqual);
    EXPECT_EQ(rule.CondControl, c.rule.CondControl);
    EXPECT_EQ(rule.CondProperty, c.rule.CondProperty);
    EXPECT_EQ(rule.CondValue, c.rule.CondValue);
    EXPECT_EQ(rule.TargetControl, c.rule.TargetControl);
    EXPECT_EQ(rule.TargetProperty, c.rule.TargetProperty);
    EXPECT_EQ(rule.TargetValue, c.rule.TargetValue);
  }
}

TEST(DialogRulesTest, TickingTheCheckBoxEnablesNext) {
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  const std::string wzd = "C:\\support\\agreement.wzd";
  fake.file_system.files[wzd] = DialogFile(kAgreement);
  // The rules file has the name of the definition plus .qexf. The two rules are opposites, so
  // exactly one holds on each pass.
  fake.file_system.files[wzd + ".qexf"] =
      "IF (CheckBox1.Checked = True)  THEN  NextButton.Enabled := True;\r\n"
      "IF (CheckBox1.Checked <> True)  THEN  NextButton.Enabled := False;\r\n";
  const auto form = LoadDialogDefinition(ctx, wzd);
  // Counts property writes; it is reset before the pass that must make none.
  int changes = 0;
  form->OnPropertyChanged = [&](TDialogComponent&, const std::string&) { ++changes; };
  TDialogComponent& box = *form->FindComponent("CheckBox1");
  const auto next_enabled = [&] { return GetComponentProperty(*form, "NextButton", "Enabled"); };

  EXPECT_EQ(next_enabled(), "True");
  // The box starts unticked, so the <> rule fires and disables the button.
  ApplyDialogRules(ctx, *form);
  EXPECT_EQ(next_enabled(), "False");
  box.SetPropertyText("Checked", "True");
  ApplyDialogRules(ctx, *form);
  EXPECT_EQ(next_enabled(), "True");
  // Applying again writes nothing: every rule already holds.
  changes = 0;
  ApplyDialogRules(ctx, *form);
  EXPECT_EQ(changes, 0);
  box.SetPropertyText("Checked", "False");
  ApplyDialogRules(ctx, *form);
  EXPECT_EQ(next_enabled(), "False");
}

TEST(DialogRulesTest, ConditionsValuesAndNames) {
  struct Case {
    std::string name;
    std::vector<std::string> rules;
    std::string expected_caption;  // Label1.Caption after one pass
  };
  // Several cases rest on empty text. Nobody.Text reads as empty, so it equals an empty value and
  // differs from x. Edit1.Font.Style also reads as empty, which is not []. The malformed lines
  // parse to empty names: their condition compares empty with empty and holds, and only the absent
  // target keeps the caption at start.
  const Case cases[] = {
      {"missing control compares the empty text (=)",
       {"IF (Nobody.Text = )  THEN  Label1.Caption := hit;"},
       "hit"},
      {"missing control compares the empty text (<>)",
       {"IF (Nobody.Text <> x)  THEN  Label1.Caption := hit;"},
       "hit"},
      {"missing property compares the empty text",
       {"IF (Edit1.NoSuch = x)  THEN  Label1.Caption := hit;"},
       "start"},
      {"nested properties are not searched",
       {"IF (Edit1.Font.Style = [])  THEN  Label1.Caption := hit;"},
       "start"},
      {"a value naming a property copies its text",
       {"IF (Edit1.Text = C:\\Apps)  THEN  Label1.Caption := Edit1.Text;"},
       "C:\\Apps"},
      {"a condition value naming a property",
       {"IF (Label1.Caption = Label1.Caption)  THEN  Label1.Caption := same;"},
       "same"},
      {"a value that names no control stays literal",
       {"IF (Memo1.ReadOnly = True)  THEN  Label1.Caption := 1.5;"},
       "1.5"},
      {"names in any case",
       {"IF (checkbox1.CHECKED = False)  THEN  label1.caption := lower;"},
       "lower"},
      {"values compare with case",
       {"IF (CheckBox1.Checked = false)  THEN  Label1.Caption := hit;"},
       "start"},
      {"integers compare in decimal",
       {"IF (Memo1.MaxLength = 0)  THEN  Label1.Caption := zero;"},
       "zero"},
      {"a target value with <> keeps an equality rule",
       {"IF (CheckBox1.Checked = True)  THEN  Label1.Caption := a <> b;"},
       "start"},
      {"later rules see earlier ones",
       {"IF (CheckBox1.Checked = False)  THEN  Edit1.Text := next;",
        "IF (Edit1.Text = next)  THEN  Label1.Caption := Edit1.Text;"},
       "next"},
      {"malformed lines do nothing", {"garbage", "IF (", ";;;"}, "start"},
  };
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh form for each case, so that one case's writes cannot reach the next.
    const auto form = DialogFromText(kAgreement);
    form->RulesText = ToCommaText(c.rules);
    ApplyDialogRules(ctx, *form);
    EXPECT_EQ(GetComponentProperty(*form, "Label1", "Caption"), c.expected_caption);
  }
}

TEST(DialogRulesTest, ResolvingValues) {
  const auto form = DialogFromText(kAgreement);
  // A value that cannot be resolved must come back unchanged: 1.5 is looked up as control 1 with
  // property 5, and .Text as a control with an empty name. MaxLength gives 0 although the form
  // text does not set it.
  const std::pair<std::string, std::string> cases[] = {
      {"Edit1.Text", "C:\\Apps"},
      {"EDIT1.text", "C:\\Apps"},
      {"Edit1.NoSuch", "Edit1.NoSuch"},
      {"Nobody.Text", "Nobody.Text"},
      {"1.5", "1.5"},
      {"Memo1.MaxLength", "0"},
      {"plain", "plain"},
      {".Text", ".Text"},
  };
  for (const auto& [value, resolved] : cases) {
    std::string text = value;
    ResolveRuleValue(*form, text);
    EXPECT_EQ(text, resolved) << value;
  }
}

TEST(DialogRulesTest, AValueThePropertyRefusesIsLoggedAndSkipped) {
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  const std::string log = "C:\\log\\setup.log";
  ctx.Log.SetPath(log);
  const auto form = DialogFromText(kAgreement);
  // The first rule's value is refused; the second uses 2147483647, the largest signed 32-bit
  // integer, and must still run after that failure.
  form->RulesText = ToCommaText({
      "IF (CheckBox1.Checked = False)  THEN  NextButton.Enabled := maybe;",
      "IF (CheckBox1.Checked = False)  THEN  Memo1.MaxLength := 2147483647;",
  });
  ApplyDialogRules(ctx, *form);
  EXPECT_EQ(GetComponentProperty(*form, "NextButton", "Enabled"), "True");
  EXPECT_EQ(GetComponentProperty(*form, "Memo1", "MaxLength"), "2147483647");
  // The debug log is UTF-16LE; its ASCII text is every other byte.
  std::string text;
  const std::string& bytes = fake.file_system.files[log];
  for (size_t i = 0; i < bytes.size(); i += 2) text.push_back(bytes[i]);
  // The whole log is compared, so an extra line for the accepted rule would fail too.
  EXPECT_EQ(text,
            "Dialog rule skipped: IF (CheckBox1.Checked = False)  THEN  NextButton.Enabled := "
            "maybe; ('maybe' is not a value of Boolean)\r\n");
}

TEST(DialogRulesTest, SetWritesOnlyAChangedText) {
  const auto form = DialogFromText(kAgreement);
  std::vector<std::string> changes;
  form->OnPropertyChanged = [&](TDialogComponent& c, const std::string& p) {
    changes.push_back(c.Name() + "." + p);
  };
  // The first three calls must write nothing: the same text, an unknown control and a nested
  // property. The fourth uses lower-case names, yet the change is reported as Label1.Caption.
  SetComponentProperty(*form, "Label1", "Caption", "start");
  SetComponentProperty(*form, "Nobody", "Caption", "x");
  SetComponentProperty(*form, "Label1", "Font.Style", "[fsBold]");
  SetComponentProperty(*form, "label1", "caption", "new");
  EXPECT_EQ(changes, (std::vector<std::string>{"Label1.Caption"}));
  EXPECT_EQ(GetComponentProperty(*form, "Label1", "Font.Style"), "");
  // Called directly, the refusal reaches the caller; the catch is in ApplyDialogRules.
  EXPECT_THROW(SetComponentProperty(*form, "Memo1", "MaxLength", "x"), EPropertyError);
}

}  // namespace
}  // namespace qex
